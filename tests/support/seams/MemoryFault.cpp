#include "tests/support/seams/MemoryFault.h"

#include "tests/support/HelperThreads.h"

#include <atomic>
#include <cstdlib>
#include <new>

#ifndef _WIN32
#include <cstring>
#include <dlfcn.h>
#endif

namespace {

// Plain atomics, which nothing destroys: a stopped worker may still allocate while the process
// exits.
std::atomic<bool> g_armed{false};
// The allocations to come up to and including the one that fails; 0: none is chosen.
std::atomic<int> g_countdown{0};
// The thread that a fault elsewhere spares: its allocations neither fail nor count.
thread_local bool t_spared = false;

bool FaultActive() {
    return g_armed.load(std::memory_order_relaxed) ||
           g_countdown.load(std::memory_order_relaxed) > 0;
}

#ifdef _WIN32
bool MadeByToolkit(const void*) {
    return false;
}
#else
// Qt's libraries and its plugins.
bool MadeByToolkit(const void* caller) {
    Dl_info info{};
    return dladdr(caller, &info) != 0 && info.dli_fname &&
           (std::strstr(info.dli_fname, "libQt6") || std::strstr(info.dli_fname, "/qt6/plugins/"));
}
#endif

#ifdef __SANITIZE_THREAD__
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

// ThreadSanitizer leaves Qt's uninstrumented libraries alone by who calls malloc and free,
// which is now this file: their blocks are kept out of its sight here, as they were before.
void* Malloc(std::size_t bytes, const void* caller) {
    if (!MadeByToolkit(caller))
        return std::malloc(bytes);
    __tsan_ignore_thread_begin();
    void* block = std::malloc(bytes);
    __tsan_ignore_thread_end();
    return block;
}

void Free(void* block, const void* caller) {
    if (!MadeByToolkit(caller))
        return std::free(block);
    __tsan_ignore_thread_begin();
    std::free(block);
    __tsan_ignore_thread_end();
}
#else
void* Malloc(std::size_t bytes, const void*) {
    return std::malloc(bytes);
}

void Free(void* block, const void*) {
    std::free(block);
}
#endif

// Counts this allocation; true when it is the chosen one.
bool TakeCountdown() {
    int left = g_countdown.load(std::memory_order_relaxed);
    while (left > 0 && !g_countdown.compare_exchange_weak(left, left - 1))
        ;
    return left == 1;
}

bool ShallFail(const void* caller) {
    if (!FaultActive() || t_spared || test_support::OnHelperThread() || MadeByToolkit(caller))
        return false;
    return g_armed.load(std::memory_order_relaxed) || TakeCountdown();
}

void* Allocate(std::size_t bytes, const void* caller) {
    if (ShallFail(caller))
        throw std::bad_alloc();
    void* block = Malloc(bytes ? bytes : 1, caller);
    if (!block)
        throw std::bad_alloc();
    return block;
}

} // namespace

void MemoryFault::Arm() {
    g_armed.store(true);
}

void MemoryFault::FailNthAllocation(int n) {
    g_countdown.store(n > 0 ? n : 0);
}

void MemoryFault::ArmElsewhere() {
    t_spared = true;
    Arm();
}

void MemoryFault::FailNthAllocationElsewhere(int n) {
    t_spared = true;
    FailNthAllocation(n);
}

void MemoryFault::Disarm() {
    t_spared = false;
    g_armed.store(false);
    g_countdown.store(0);
}

bool MemoryFault::NthAllocationPending() {
    return g_countdown.load() > 0;
}

// The replaceable allocation functions of the whole test executable, its libraries included.
void* operator new(std::size_t bytes) {
    return Allocate(bytes, __builtin_return_address(0));
}

void* operator new[](std::size_t bytes) {
    return Allocate(bytes, __builtin_return_address(0));
}

void operator delete(void* block) noexcept {
    Free(block, __builtin_return_address(0));
}

void operator delete[](void* block) noexcept {
    Free(block, __builtin_return_address(0));
}

void operator delete(void* block, std::size_t) noexcept {
    Free(block, __builtin_return_address(0));
}

void operator delete[](void* block, std::size_t) noexcept {
    Free(block, __builtin_return_address(0));
}
