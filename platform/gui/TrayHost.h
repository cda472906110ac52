#pragma once

#include "platform/core/WinDef.h"

// Whether a window hidden in the tray can be reached now: a host for the icon, or one the
// desktop has not yet answered about. Never asks the desktop.
BOOL TrayHostExists();
// Whether a host for the icon is known to be there, so that an icon made now is shown.
BOOL TrayHostConfirmed();

// The registered message that every window gets when the desktop is left without a tray host:
// a window hidden in the tray could not be reached until "TaskbarCreated" tells of a new one.
inline constexpr char TRAY_HOST_GONE_MESSAGE[] = "TrayHostGone";
