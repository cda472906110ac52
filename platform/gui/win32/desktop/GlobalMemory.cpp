#include "platform/gui/GlobalMemory.h"

#include "platform/core/MemoryFault.h"
#include "platform/gui/win32/desktop/DesktopApi.h"

#include <new>

namespace {

void* Block(HGLOBAL hMem) {
    return reinterpret_cast<void*>(hMem);
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    try {
        MemoryFault::Allocating();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(DesktopApi::GlobalAlloc(flags, bytes));
}

void* GlobalLock(HGLOBAL hMem) {
    return hMem ? DesktopApi::GlobalLock(Block(hMem)) : nullptr;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    return hMem && DesktopApi::GlobalUnlock(Block(hMem)) ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    return hMem ? reinterpret_cast<HGLOBAL>(DesktopApi::GlobalFree(Block(hMem))) : nullptr;
}
