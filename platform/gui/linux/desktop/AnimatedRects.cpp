#include "platform/gui/AnimatedRects.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kDurationMs = 250;
constexpr int kFrameMs = 15;
constexpr int kOutlineThickness = 2;

bool g_running = false;

// A frameless outline of a rectangle on top of everything, which takes no input. Only the
// outline is part of the window, so nothing beneath it is covered, with or without a
// compositor.
class OutlineRect : public QWidget {
public:
    OutlineRect()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::X11BypassWindowManagerHint) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    void Place(const QRect& rect) {
        const QRect shown(rect.topLeft(), rect.size().expandedTo(QSize(1, 1)));
        setGeometry(shown);
        const QRect whole(QPoint(0, 0), shown.size());
        const int inset = kOutlineThickness;
        setMask(QRegion(whole).subtracted(QRegion(whole.adjusted(inset, inset, -inset, -inset))));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
    }
};

int Between(int from, int to, double progress) {
    return from + static_cast<int>((to - from) * progress);
}

QRect Between(const RECT& from, const RECT& to, double progress) {
    return QRect(QPoint(Between(from.left, to.left, progress), Between(from.top, to.top, progress)),
                 QPoint(Between(from.right, to.right, progress) - 1,
                        Between(from.bottom, to.bottom, progress) - 1));
}

// False where the desktop places every window itself and tells the program nothing of where
// (Wayland): an outline between two places would be drawn at made-up positions.
bool CanPlaceWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

BOOL DrawAnimatedRects(int idAni, const RECT* from, const RECT* to) {
    if (idAni != IDANI_CAPTION || !from || !to || g_running || !CanPlaceWindows())
        return FALSE;
    g_running = true;
    OutlineRect outline;
    outline.Place(Between(*from, *to, 0));
    outline.show();

    QEventLoop loop;
    QElapsedTimer clock;
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, &loop, [&] {
        const double progress = std::min(1.0, static_cast<double>(clock.elapsed()) / kDurationMs);
        outline.Place(Between(*from, *to, progress));
        if (progress >= 1.0)
            loop.quit();
    });
    clock.start();
    frames.start(kFrameMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    g_running = false;
    return TRUE;
}
