#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/WinUser.h"

// SM_CXSCREEN and SM_CYSCREEN: the primary screen's size in pixels; 0 for any other index
// or without a screen.
int GetSystemMetrics(int index);
// The mouse position in screen coordinates.
BOOL GetCursorPos(POINT* point);
