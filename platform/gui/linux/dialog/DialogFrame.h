#pragma once

#include "platform/core/WinDef.h"

#include <Qt>

// The window flags of a dialog template's frame, from its style: a title bar for a caption, the
// system menu with a close box, and minimise and maximise boxes only where the style asks for
// them. As on Windows, the boxes come only with a title bar and a system menu. A tool window
// keeps out of the taskbar.
Qt::WindowFlags DialogFrameFlags(DWORD style, DWORD exStyle);
