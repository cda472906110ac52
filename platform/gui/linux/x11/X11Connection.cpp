/*
 * Borrows the X connection that Qt holds. Get gives null without an application or outside X11;
 * callers test that before asking for an atom.
 */
#include "platform/gui/linux/x11/X11Connection.h"

#include <QGuiApplication>

#include <cstdlib>

xcb_connection_t* X11Connection::Get() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t X11Connection::Atom(xcb_connection_t* connection, std::string_view name) {
    // Waits for the server; the 0 has it create an unknown name.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void X11Connection::Flush() {
    if (xcb_connection_t* connection = Get())
        xcb_flush(connection);
}
