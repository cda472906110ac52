#pragma once

// The system's view of an icon the layer made, for the suites that must not see <windows.h>
// beside the layer's headers: its width in pixels, 0 for none.
int IconWidth(void* icon);
