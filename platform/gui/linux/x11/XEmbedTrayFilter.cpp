/*
 * Follows the XEmbed tray of one X screen through the window that owns its selection. The
 * constructor looks for a tray already running; later ones are learnt from MANAGER broadcasts and
 * their end from DestroyNotify, both picked out of Qt's native events. Without an X connection or
 * a readable display name no filter is installed, and neither callback runs.
 */
#include "platform/gui/linux/x11/XEmbedTrayFilter.h"

#include "platform/gui/linux/x11/X11Connection.h"

#include <QCoreApplication>

#include <cstdlib>
#include <string>

namespace {

xcb_window_t RootWindow(xcb_connection_t* connection, int screen) {
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Stops early when the server has fewer screens, which then gives no window.
    for (int i = 0; i < screen && roots.rem; ++i)
        xcb_screen_next(&roots);
    return roots.rem ? roots.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The MANAGER broadcast reaches only clients that listen for structure changes on the root
// window, and the end of a window only those that listen on that window. Qt listens on the root
// today; the mask is widened here in case it stops. False, quietly, for a window already gone.
bool ListenForStructure(xcb_connection_t* connection, xcb_window_t window) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), &error);
    std::free(error);
    bool listening = attributes != nullptr;
    if (attributes && !(attributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY)) {
        // The new mask replaces this client's old one on the window, so the bits Qt has set there
        // are carried over.
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // The checked request brings an error back here, even when the window goes between the two
        // calls, instead of leaving it to Qt's event loop.
        error = xcb_request_check(connection, xcb_change_window_attributes_checked(
                                                  connection, window, XCB_CW_EVENT_MASK, &mask));
        listening = error == nullptr;
        std::free(error);
    }
    std::free(attributes);
    return listening;
}

xcb_window_t SelectionOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    return owner;
}

// The screen of $DISPLAY, or -1.
int ScreenNumber() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // A null name makes xcb read $DISPLAY; ":0.1" gives screen 1, and ":0" gives screen 0.
    const int parsed = xcb_parse_display(nullptr, &host, &display, &screen);
    std::free(host);
    return parsed ? screen : -1;
}

} // namespace

XEmbedTrayFilter::XEmbedTrayFilter(std::function<void()> onTrayStarted,
                                   std::function<void()> onTrayEnded)
    : m_onTrayStarted(std::move(onTrayStarted)), m_onTrayEnded(std::move(onTrayEnded)) {
    xcb_connection_t* connection = X11Connection::Get();
    const int screen = ScreenNumber();
    if (!connection || screen < 0)
        return;
    m_managerAtom = X11Connection::Atom(connection, "MANAGER");
    // Each screen has a tray selection of its own: screen 0 uses _NET_SYSTEM_TRAY_S0.
    m_selectionAtom =
        X11Connection::Atom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
    // Listening starts before the owner is asked for, so that a tray starting in between is still
    // announced.
    ListenForStructure(connection, RootWindow(connection, screen));
    QCoreApplication::instance()->installNativeEventFilter(this);
    WatchTray(SelectionOwner(connection, m_selectionAtom));
}

XEmbedTrayFilter::~XEmbedTrayFilter() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// False when the window is none or already gone.
bool XEmbedTrayFilter::WatchTray(std::uint32_t window) {
    xcb_connection_t* connection = X11Connection::Get();
    // Listening on the window also proves that it still exists; otherwise its end would go
    // unnoticed and the tray would seem to stay.
    const bool watched =
        connection && window != XCB_WINDOW_NONE && ListenForStructure(connection, window);
    m_trayWindow = watched ? window : xcb_window_t{XCB_WINDOW_NONE};
    return watched;
}

bool XEmbedTrayFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client, as the MANAGER broadcast is: 161 & 0x7F
    // gives 33, XCB_CLIENT_MESSAGE.
    switch (event->response_type & 0x7F) {
    case XCB_CLIENT_MESSAGE: {
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        // Managers of other selections, such as another screen's tray, broadcast MANAGER too.
        if (client->type == m_managerAtom && client->format == 32 &&
            client->data.data32[1] == m_selectionAtom) {
            // The start is told first, so that for a tray already gone the end is the last word.
            m_onTrayStarted();
            // data32[2]: the new owner, which may have ended already.
            if (!WatchTray(client->data.data32[2]))
                m_onTrayEnded();
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        // After a takeover m_trayWindow is the new owner, so the old tray's window ending later is
        // ignored.
        if (m_trayWindow != XCB_WINDOW_NONE && destroyed->window == m_trayWindow) {
            m_trayWindow = XCB_WINDOW_NONE;
            m_onTrayEnded();
        }
        break;
    }
    default:
        break;
    }
    // The event is only observed; Qt still has to handle it.
    return false;
}
