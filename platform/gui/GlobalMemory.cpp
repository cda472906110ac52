/*
 * Keeps each memory block as a byte vector with a count of its locks; the handle is the block's
 * own address.
 */
#include "platform/gui/GlobalMemory.h"

#include "platform/core/MemoryFault.h"

#include <new>
#include <vector>

struct GlobalBlock {
    std::vector<char> bytes;
    int locks = 0;
};

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    try {
        MemoryFault::Allocating();
        return new GlobalBlock{std::vector<char>(bytes), 0};
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* GlobalLock(HGLOBAL hMem) {
    if (!hMem)
        return nullptr;
    ++hMem->locks;
    return hMem->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    // The count stops at zero. After two locks the first unlock returns TRUE, the second FALSE,
    // and so does a third.
    if (hMem && hMem->locks > 0)
        --hMem->locks;
    return hMem && hMem->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL hMem) {
    return hMem ? hMem->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    delete hMem;
    return nullptr;
}
