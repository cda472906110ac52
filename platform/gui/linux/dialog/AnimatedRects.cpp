/*
 * Plays a short outline animation from one rectangle to another and returns once it has ended. A
 * timer drives the frames inside a nested event loop, and elapsed time, not the number of frames,
 * sets the position, so slow frames do not stretch the run.
 */
#include "platform/gui/AnimatedRects.h"

#include "platform/gui/linux/dialog/OutlineRect.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kDurationMs = 250;
constexpr int kFrameMs = 15;

bool g_running = false;

int Between(int from, int to, double progress) {
    return from + static_cast<int>((to - from) * progress);
}

QRect Between(const RECT& from, const RECT& to, double progress) {
    // RECT's right and bottom lie outside, QRect's second corner inside: left 100 and right 300
    // give 100 and 299, a width of 200.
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
    // The nested loop below still runs timers and posted events, so another call can come in
    // before this one ends; g_running turns it away.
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
