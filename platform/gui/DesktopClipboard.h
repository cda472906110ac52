#pragma once

#include "platform/gui/GlobalMemory.h"

// The desktop's clipboard as each backend reaches it. Clipboard.cpp keeps whether the program
// has it open and which data it takes; these are called only in the order that allows.
namespace DesktopClipboard {

// False when the desktop's clipboard cannot be had.
bool Open();
bool Empty();
// CP932 text ended by a zero byte. Takes the block over on success.
bool SetText(HGLOBAL hMem);
bool Close();

} // namespace DesktopClipboard
