#pragma once

#include <xcb/xcb.h>

#include <string_view>

// Qt's own connection to the X server.
namespace X11Connection {

// Null outside an X11 session.
xcb_connection_t* Get();
// XCB_ATOM_NONE when the server does not answer.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name);
// Sends what Qt has queued for the server now rather than when the event loop next waits.
void Flush();

} // namespace X11Connection
