#pragma once

#include "platform/core/WinDef.h"

// The number the shell knows the icon of hWnd and uID by, beside the tray's window; 0 when
// there is no such icon.
UINT ShellIconId(HWND hWnd, UINT uID);
