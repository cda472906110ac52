#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/WinUser.h"

class QWidget;

// Placement of top-level windows in screen coordinates. Rectangles include the frame that
// the window manager adds; before a window has been framed only its client area is known.
namespace WindowGeometry {

// False where the desktop places every window itself and tells the program nothing of where
// (Wayland): positions are then the program's own bookkeeping only.
bool CanPlaceWindows();

RECT GetWindowRect(const QWidget& window);
// Z-order is never changed: every caller keeps it.
void SetWindowPos(QWidget& window, int x, int y, int cx, int cy, UINT flags);
// Centred in the available area of the primary screen, kept inside it.
void CenterWindow(QWidget& window);
void ShowWindow(QWidget& window, int showCommand);
void SetForegroundWindow(QWidget& window);

} // namespace WindowGeometry
