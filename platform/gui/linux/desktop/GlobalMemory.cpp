/*
 * Hands out zero-filled heap blocks as handles, each living until GlobalFree deletes it.
 */
#include "platform/gui/GlobalMemory.h"

#include "platform/gui/linux/desktop/GlobalBlock.h"

#include <new>

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    try {
        return new GlobalBlock{std::vector<char>(bytes)};
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* GlobalLock(HGLOBAL hMem) {
    return hMem ? hMem->bytes.data() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL) {
    // No lock count is kept; FALSE says that the block is no longer locked.
    return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    delete hMem;
    return nullptr;
}
