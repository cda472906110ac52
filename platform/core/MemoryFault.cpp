#include "platform/core/MemoryFault.h"

#include "platform/core/Exceptions.h"

#include <atomic>

namespace {
std::atomic<bool> g_armed{false};
}

void MemoryFault::Arm() {
    g_armed.store(true);
}

void MemoryFault::Disarm() {
    g_armed.store(false);
}

void MemoryFault::Check() {
    if (g_armed.load(std::memory_order_relaxed))
        throw CMemoryException();
}
