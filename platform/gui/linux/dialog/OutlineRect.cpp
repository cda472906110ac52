/*
 * Draws a rectangle's outline as a window of its own, whose mask cuts out the middle.
 */
#include "platform/gui/linux/dialog/OutlineRect.h"

#include <QPainter>
#include <QRegion>

namespace {

constexpr int kThickness = 2;

} // namespace

OutlineRect::OutlineRect()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void OutlineRect::Place(const QRect& rect) {
    // An empty rectangle still gets a window of one pixel.
    const QRect shown(rect.topLeft(), rect.size().expandedTo(QSize(1, 1)));
    setGeometry(shown);
    const QRect whole(QPoint(0, 0), shown.size());
    // At 100 by 50 the inner 96 by 46 is cut out; at four pixels or less either way nothing is,
    // and the shape stays solid.
    setMask(QRegion(whole).subtracted(
        QRegion(whole.adjusted(kThickness, kThickness, -kThickness, -kThickness))));
}

void OutlineRect::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}
