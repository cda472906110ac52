#include "platform/gui/linux/x11/WindowHints.h"

#include "platform/gui/TrayHost.h"
#include "platform/gui/linux/x11/X11Connection.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kMarkedProperty[] = "skipTaskbarMarked";

using X11Connection::Atom;

std::array<xcb_atom_t, 2> SkipStates(xcb_connection_t* connection) {
    return {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
            Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
}

xcb_window_t WindowOf(QWidget& window) {
    return static_cast<xcb_window_t>(window.winId());
}

// Before the window is mapped its own property says it. The window manager drops
// _NET_WM_STATE whenever a window is withdrawn, so this is done again before every map; Qt
// merges its own states into what it finds there. A window kept unmapped while it counted as
// visible was never withdrawn: without a tray host, what was written for it then goes.
void SetStatesBeforeMap(QWidget& window) {
    xcb_connection_t* connection = X11Connection::Get();
    if (!connection)
        return;
    const xcb_atom_t property = Atom(connection, "_NET_WM_STATE");
    if (!TrayHostExists()) {
        xcb_delete_property(connection, WindowOf(window), property);
        return;
    }
    const std::array<xcb_atom_t, 2> states = SkipStates(connection);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, WindowOf(window), property,
                        XCB_ATOM_ATOM, 32, static_cast<uint32_t>(states.size()), states.data());
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = geometry ? geometry->root : xcb_window_t{XCB_WINDOW_NONE};
    std::free(geometry);
    return root;
}

// A mapped window asks the window manager to add or remove the states.
void RequestStates(QWidget& window, bool skip) {
    xcb_connection_t* connection = X11Connection::Get();
    if (!connection)
        return;
    const std::array<xcb_atom_t, 2> states = SkipStates(connection);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = WindowOf(window);
    event.type = Atom(connection, "_NET_WM_STATE");
    event.data.data32[0] = skip ? 1 : 0; // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
    event.data.data32[1] = states[0];
    event.data.data32[2] = states[1];
    event.data.data32[3] = 1; // from an application
    xcb_send_event(connection, 0, RootOf(connection, event.window),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

class SkipTaskbarFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            SetStatesBeforeMap(*static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void MarkSkipTaskbar(QWidget& window) {
    window.setProperty(kMarkedProperty, true);
    window.installEventFilter(new SkipTaskbarFilter(&window));
}

void RefreshSkipTaskbarMarks() {
    const bool skip = TrayHostExists();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->property(kMarkedProperty).toBool() && window->isVisible())
            RequestStates(*window, skip);
    }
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
