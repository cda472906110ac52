#pragma once

#include <string>

// What the desktop offers the program's window, found before Qt opens a display.
struct DisplaysOffered {
    bool bWaylandAnswered = false;       // a Wayland compositor answered on its socket
    bool bServerSideDecorations = false; // it draws title bars itself (xdg-decoration)
    bool bX11Named = false;              // an X display (XWayland) is named beside it
};

// The Qt platforms to try in turn for a session with a Wayland socket. Native Wayland, except
// where the compositor leaves the title bar to the program and XWayland is there: its window
// manager then draws the frame from the window's own hints, where Qt's Wayland decoration
// would add minimise and maximise buttons whatever the window asks for.
std::string QtPlatformsFor(const DisplaysOffered& offered);

// Asks the compositor behind `socket` for its globals (one round trip).
DisplaysOffered ProbeDisplays(const std::string& socket);
