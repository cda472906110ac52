/*
 * Offers the system's global memory under the layer's own names, answering null handles here
 * without asking the system.
 */
#include "platform/gui/GlobalMemory.h"

#include "platform/gui/win32/desktop/DesktopApi.h"

namespace {

void* Block(HGLOBAL hMem) {
    return reinterpret_cast<void*>(hMem);
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    return reinterpret_cast<HGLOBAL>(DesktopApi::GlobalAlloc(flags, bytes));
}

void* GlobalLock(HGLOBAL hMem) {
    return hMem ? DesktopApi::GlobalLock(Block(hMem)) : nullptr;
}

// FALSE for a null handle, but also when the last lock is released.
BOOL GlobalUnlock(HGLOBAL hMem) {
    return hMem && DesktopApi::GlobalUnlock(Block(hMem)) ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    return hMem ? reinterpret_cast<HGLOBAL>(DesktopApi::GlobalFree(Block(hMem))) : nullptr;
}
