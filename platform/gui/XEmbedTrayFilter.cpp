/*
 * Calls back when an XEmbed tray host announces that it has taken over this screen's tray
 * selection. The constructor looks up the two atoms, makes sure the root window's structure events
 * arrive, and only then installs the filter; from there Qt's event dispatch passes native events
 * to nativeEventFilter, which picks out the announcement.
 */
#include "platform/gui/XEmbedTrayFilter.h"

#include "platform/gui/X11Connection.h"

#include <QCoreApplication>

#include <cstdlib>
#include <string>

namespace {

xcb_window_t RootWindow(xcb_connection_t* connection, int screen) {
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && roots.rem; ++i)
        xcb_screen_next(&roots);
    return roots.rem ? roots.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The MANAGER broadcast reaches only clients that listen for structure changes on the root
// window. Qt does so today; the mask is widened here in case it stops.
void ListenOnRoot(xcb_connection_t* connection, xcb_window_t root) {
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, root), nullptr);
    if (attributes && !(attributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY)) {
        // Setting the mask replaces this client's whole choice of events on the root window, so
        // the bits already selected are carried over; without them their events would stop.
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    std::free(attributes);
}

// The screen of $DISPLAY, or -1.
int ScreenNumber() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // A display of ":0.1" gives screen 1, and ":0" gives screen 0.
    const int parsed = xcb_parse_display(nullptr, &host, &display, &screen);
    std::free(host);
    return parsed ? screen : -1;
}

} // namespace

XEmbedTrayFilter::XEmbedTrayFilter(std::function<void()> onTrayStarted)
    : m_onTrayStarted(std::move(onTrayStarted)) {
    xcb_connection_t* connection = X11Connection::Get();
    const int screen = ScreenNumber();
    // Outside X11 the filter is never installed, and the destructor's removal then has no effect.
    if (!connection || screen < 0)
        return;
    m_managerAtom = X11Connection::Atom(connection, "MANAGER");
    m_selectionAtom =
        X11Connection::Atom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
    ListenOnRoot(connection, RootWindow(connection, screen));
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XEmbedTrayFilter::~XEmbedTrayFilter() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool XEmbedTrayFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent with SendEvent, as this broadcast is: 0xA1 & 0x7F is 0x21,
    // XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->type == m_managerAtom && client->format == 32 &&
        client->data.data32[1] == m_selectionAtom)
        m_onTrayStarted();
    // False even after a match, so that Qt and other filters still get the event.
    return false;
}
