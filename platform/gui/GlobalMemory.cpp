#include "platform/gui/GlobalMemory.h"

#include "platform/core/MemoryFault.h"

#include <new>
#include <vector>

// Blocks never move, so a lock only hands out the bytes.
struct GlobalBlock {
    std::vector<char> bytes;
};

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    try {
        MemoryFault::Allocating();
        return new GlobalBlock{std::vector<char>(bytes)};
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* GlobalLock(HGLOBAL hMem) {
    return hMem ? hMem->bytes.data() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL) {
    return FALSE;
}

std::size_t GlobalSize(HGLOBAL hMem) {
    return hMem ? hMem->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    delete hMem;
    return nullptr;
}
