#pragma once

class QWidget;

// Placement of top-level windows in screen coordinates. Rectangles include the frame that
// the window manager adds; before a window has been framed only its client area is known.
namespace WindowGeometry {

// False where the desktop places every window itself and tells the program nothing of where
// (Wayland): positions are then the program's own bookkeeping only.
bool CanPlaceWindows();

// Centred in the available area of the primary screen, kept inside it.
void CenterWindow(QWidget& window);

// A window placed wholly outside every screen is kept unmapped while it counts as visible:
// window managers pull new windows back into view, and the frame, unknown before the first
// map, would show at the screen's edge.
void KeepOffScreenUnmapped(QWidget& window);

} // namespace WindowGeometry
