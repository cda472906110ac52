/*
 * Keeps one byte budget for reads and one for writes, both unlimited until armed. Each permitted
 * call is shortened to its budget and charged to it.
 */
#include "platform/files/FileFault.h"

#include <algorithm>
#include <atomic>

namespace {

// Bytes that may still move, or `kUnlimited` while disarmed.
constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);
std::atomic<std::size_t> g_readBudget{kUnlimited};
std::atomic<std::size_t> g_writeBudget{kUnlimited};

bool Allow(std::atomic<std::size_t>& budget, std::size_t& count) {
    std::size_t left = budget.load();
    if (left == kUnlimited)
        return true;
    if (left == 0)
        return false;
    // With 10 bytes left, a call for 16 is cut to 10 and leaves 0, so the next one is refused.
    count = std::min(count, left);
    budget.store(left - count);
    return true;
}

} // namespace

void FileFault::FailReadsAfter(std::size_t bytes) {
    g_readBudget.store(bytes);
}

void FileFault::FailWritesAfter(std::size_t bytes) {
    g_writeBudget.store(bytes);
}

void FileFault::Disarm() {
    g_readBudget.store(kUnlimited);
    g_writeBudget.store(kUnlimited);
}

bool FileFault::AllowRead(std::size_t& count) {
    return Allow(g_readBudget, count);
}

bool FileFault::AllowWrite(std::size_t& count) {
    return Allow(g_writeBudget, count);
}
