#include "platform/core/MemoryFault.h"

#include <atomic>
#include <new>

namespace {

// Plain atomics, which nothing destroys: a stopped worker may still allocate while the process
// exits.
std::atomic<bool> g_armed{false};
// The allocations to come up to and including the one that fails; 0: none is chosen.
std::atomic<int> g_countdown{0};

// Counts this allocation; true when it is the chosen one.
bool TakeCountdown() {
    int left = g_countdown.load(std::memory_order_relaxed);
    while (left > 0 && !g_countdown.compare_exchange_weak(left, left - 1))
        ;
    return left == 1;
}

} // namespace

void MemoryFault::Arm() {
    g_armed.store(true);
}

void MemoryFault::FailNthAllocation(int n) {
    g_countdown.store(n > 0 ? n : 0);
}

void MemoryFault::Disarm() {
    g_armed.store(false);
    g_countdown.store(0);
}

bool MemoryFault::NthAllocationPending() {
    return g_countdown.load() > 0;
}

void MemoryFault::Allocating() {
    if (g_armed.load(std::memory_order_relaxed) || TakeCountdown())
        throw std::bad_alloc();
}
