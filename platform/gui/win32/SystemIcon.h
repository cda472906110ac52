#pragma once

// Pictures of the resources as the system's icons, in standard types for the layer's units.
namespace SystemIcon {

// The width and height the shell draws a small icon (the tray's) at, in pixels.
int SmallSize();

// The system's icon for an XPM picture whose colours are "#RRGGBB" or "None" (transparent),
// made once per picture and kept for the process; null when the picture cannot be read.
void* FromXpm(const char* const* xpm);

} // namespace SystemIcon
