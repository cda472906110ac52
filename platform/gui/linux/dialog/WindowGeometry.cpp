/*
 * Places top-level windows by their frame rectangle: CenterWindow moves one and then has
 * KeepOffScreenUnmapped settle whether it may be mapped.
 */
#include "platform/gui/linux/dialog/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

bool OnAnyScreen(const QRect& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* screen) { return screen->geometry().intersects(frame); });
}

} // namespace

void WindowGeometry::KeepOffScreenUnmapped(QWidget& window) {
    const bool offScreen = !OnAnyScreen(window.frameGeometry());
    // Stopping while the attribute already matches spares a visible window a needless hide and
    // show.
    if (offScreen == window.testAttribute(Qt::WA_DontShowOnScreen))
        return;
    const bool visible = window.isVisible();
    if (visible)
        window.hide();
    window.setAttribute(Qt::WA_DontShowOnScreen, offScreen);
    if (visible)
        window.show();
}

bool WindowGeometry::CanPlaceWindows() {
    // The prefix test also covers longer platform names such as wayland-egl.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowGeometry::CenterWindow(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window.frameGeometry().size();
    const int x = area.left() + (area.width() - size.width()) / 2;
    const int y = area.top() + (area.height() - size.height()) / 2;
    // A window wider or taller than the area is aligned to its left or top edge instead of
    // starting outside it.
    window.move(std::max(x, area.left()), std::max(y, area.top()));
    KeepOffScreenUnmapped(window);
}
