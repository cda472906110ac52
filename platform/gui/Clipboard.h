#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/GlobalMemory.h"

// The desktop's clipboard, in the open-empty-set-close manner. CF_TEXT data is CP932 text
// ended by a zero byte; it is converted so that pasting anywhere gives the same characters.

inline constexpr UINT CF_TEXT = 1;

// FALSE while the clipboard is open already.
BOOL OpenClipboard();
// FALSE unless the clipboard is open.
BOOL EmptyClipboard();
// Takes over `hMem` and returns it (a value to compare with null only: the block is gone);
// null, leaving `hMem` with the caller, unless the clipboard is open and the format is CF_TEXT.
HGLOBAL SetClipboardData(UINT format, HGLOBAL hMem);
BOOL CloseClipboard();
