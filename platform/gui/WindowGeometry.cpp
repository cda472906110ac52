#include "platform/gui/WindowGeometry.h"

#include "platform/gui/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

bool OnAnyScreen(const QRect& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* screen) { return screen->geometry().intersects(frame); });
}

// A window placed wholly outside every screen is kept unmapped while it counts as visible:
// window managers pull new windows back into view, and the frame, unknown before the first
// map, would show at the screen's edge.
void KeepOffScreenUnmapped(QWidget& window) {
    const bool offScreen = !OnAnyScreen(window.frameGeometry());
    if (offScreen == window.testAttribute(Qt::WA_DontShowOnScreen))
        return;
    const bool visible = window.isVisible();
    if (visible)
        window.hide();
    window.setAttribute(Qt::WA_DontShowOnScreen, offScreen);
    if (visible)
        window.show();
}

// WORKAROUND: once Qt has minimised a window it leaves the initial state "iconic" in the
// window's WM_HINTS, so that the window manager maps it minimised each time it is shown again
// after a hide. The hint is set back to normal before such a show.
void ClearIconicInitialState(const QWidget& window) {
    xcb_connection_t* connection = X11Connection::Get();
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    if (!connection || !id)
        return;
    constexpr uint32_t kStateHint = 1u << 1;
    constexpr uint32_t kNormalState = 1;
    std::array<uint32_t, 9> hints{}; // flags, input, initial state, ...
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0,
                         static_cast<uint32_t>(hints.size())),
        nullptr);
    const int length = reply && reply->format == 32 ? xcb_get_property_value_length(reply) : 0;
    const std::size_t count = std::min(hints.size(), static_cast<std::size_t>(length) / 4);
    if (count >= 3) {
        std::memcpy(hints.data(), xcb_get_property_value(reply), count * 4);
        if ((hints[0] & kStateHint) && hints[2] != kNormalState) {
            hints[2] = kNormalState;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS,
                                XCB_ATOM_WM_HINTS, 32, static_cast<uint32_t>(count), hints.data());
        }
    }
    std::free(reply);
}

// WORKAROUND: Qt hands Qt::WA_ShowWithoutActivating to the native window only as it creates
// it, so a window made before is told by the window's own property, which Qt reads at each show.
void ShowWithoutActivating(QWidget& window, bool withoutActivating) {
    window.setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
    if (QWindow* handle = window.windowHandle())
        handle->setProperty("_q_showWithoutActivating", withoutActivating);
}

} // namespace

bool WindowGeometry::CanPlaceWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

RECT WindowGeometry::GetWindowRect(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    return RECT{frame.left(), frame.top(), frame.left() + frame.width(),
                frame.top() + frame.height()};
}

void WindowGeometry::SetWindowPos(QWidget& window, int x, int y, int cx, int cy, UINT flags) {
    if (!(flags & SWP_NOMOVE))
        window.move(x, y);
    if (!(flags & SWP_NOSIZE)) {
        const QSize frameExtra = window.frameGeometry().size() - window.size();
        window.resize(cx - frameExtra.width(), cy - frameExtra.height());
    }
    KeepOffScreenUnmapped(window);
    if (flags & SWP_SHOWWINDOW) {
        ShowWithoutActivating(window, (flags & SWP_NOACTIVATE) != 0);
        window.show();
    } else if (flags & SWP_HIDEWINDOW) {
        window.hide();
    }
}

void WindowGeometry::CenterWindow(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window.frameGeometry().size();
    const int x = area.left() + (area.width() - size.width()) / 2;
    const int y = area.top() + (area.height() - size.height()) / 2;
    window.move(std::max(x, area.left()), std::max(y, area.top()));
    KeepOffScreenUnmapped(window);
}

// Showing also brings a window back from the taskbar: the program minimises it only while the
// desktop has no tray host, and shows it where it would have shown a hidden one.
void WindowGeometry::ShowWindow(QWidget& window, int showCommand) {
    switch (showCommand) {
    case SW_HIDE:
        window.hide();
        return;
    case SW_MINIMIZE:
        window.showMinimized();
        return;
    default:
        if (!window.isVisible())
            ClearIconicInitialState(window);
        ShowWithoutActivating(window, showCommand == SW_SHOWNOACTIVATE);
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
    }
}

void WindowGeometry::SetForegroundWindow(QWidget& window) {
    window.raise();
    window.activateWindow();
}
