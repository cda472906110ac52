/*
 * Finds the balloon afresh on each call, as the first visible top-level widget of tooltip type, so
 * reading and clicking share no state and simply do nothing when none shows.
 */
#include "tests/gui/ShownBalloon.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>

QWidget* ShownBalloon() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowType() == Qt::ToolTip && widget->isVisible())
            return widget;
    }
    return nullptr;
}

QString ShownBalloonText() {
    QWidget* balloon = ShownBalloon();
    if (balloon == nullptr)
        return {};
    QStringList lines;
    for (const QLabel* label : balloon->findChildren<QLabel*>()) {
        // Leaves out labels hidden inside the balloon.
        if (label->isVisibleTo(balloon))
            lines << label->text();
    }
    return lines.join(QLatin1Char('\n'));
}

void ClickShownBalloon(Qt::MouseButton button) {
    QWidget* balloon = ShownBalloon();
    if (balloon == nullptr)
        return;
    const QPointF inside(balloon->width() / 2.0, balloon->height() / 2.0);
    // Only a press is sent, no release; sendEvent delivers it before returning.
    QMouseEvent press(QEvent::MouseButtonPress, inside, balloon->mapToGlobal(inside), button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(balloon, &press);
}
