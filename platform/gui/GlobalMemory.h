#pragma once

#include "platform/core/WinDef.h"

#include <cstddef>

// Blocks of memory handed over by handle, as the clipboard takes its data.
struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

inline constexpr UINT GMEM_MOVEABLE = 0x0002;

// A zeroed block of `bytes` bytes; null when memory runs out.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's bytes, valid until the block is freed; null for a null handle.
void* GlobalLock(HGLOBAL hMem);
// FALSE: no block stays locked.
BOOL GlobalUnlock(HGLOBAL hMem);
// Null on success.
HGLOBAL GlobalFree(HGLOBAL hMem);
