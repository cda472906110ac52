/*
 * Holds the fault settings in process-wide atomics and answers the system-call wrappers that ask
 * before they act. Read and write budgets shrink as bytes are granted, steps are counted until the
 * chosen one comes, and a watcher hears of the writes that moved bytes. Disarm resets the budgets,
 * the piece size and the step count, but leaves the watcher in place.
 */
#include "tests/support/seams/FileFault.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

// Bytes that may still move, or `kUnlimited` while disarmed.
constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);
std::atomic<std::size_t> g_readBudget{kUnlimited};
std::atomic<std::size_t> g_writeBudget{kUnlimited};
std::atomic<std::size_t> g_writePiece{kUnlimited};

std::atomic<int> g_stepsTaken{0};
std::atomic<int> g_faultStep{0}; // 0 while disarmed
std::atomic<FileFault::StepFault> g_stepFault{FileFault::StepFault::Stop};
std::atomic<FileFault::WriteWatcher> g_writeWatcher{nullptr};

// The grant comes off the budget before the call is made, so a call that then moves fewer bytes
// has still used it up. With 10 left, a request for 8 passes whole and leaves 2, the next 8 are
// cut to 2, and the one after is refused.
bool Allow(std::atomic<std::size_t>& budget, std::size_t& count) {
    std::size_t left = budget.load();
    if (left == kUnlimited)
        return true;
    if (left == 0)
        return false;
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

void FileFault::SplitWrites(std::size_t bytes) {
    g_writePiece.store(bytes);
}

void FileFault::FaultAtStep(int step, StepFault fault) {
    // The step number goes in last: by then the count is back at 0 and the kind of fault is in
    // place.
    g_stepsTaken.store(0);
    g_stepFault.store(fault);
    g_faultStep.store(step);
}

int FileFault::StepsTaken() {
    return g_stepsTaken.load();
}

void FileFault::Disarm() {
    g_readBudget.store(kUnlimited);
    g_writeBudget.store(kUnlimited);
    g_writePiece.store(kUnlimited);
    g_faultStep.store(0);
    g_stepsTaken.store(0);
}

void FileFault::WatchWrites(WriteWatcher watcher) {
    g_writeWatcher.store(watcher);
}

void FileFault::Wrote(int fd, const void* bytes, std::size_t written) {
    if (WriteWatcher watcher = g_writeWatcher.load())
        watcher(fd, bytes, written);
}

bool FileFault::AllowRead(std::size_t& count) {
    return Allow(g_readBudget, count);
}

bool FileFault::AllowWrite(std::size_t& count) {
    // With pieces of 4 and a budget of 6, a write of 10 is cut to 4, the following one to 2, and
    // the third is refused.
    count = std::min(count, g_writePiece.load());
    return Allow(g_writeBudget, count);
}

bool FileFault::AllowStep() {
    // Steps are counted while disarmed too, so a test can first learn how many a run takes. The
    // count starts at 1, so a fault step of 0 matches none.
    int step = ++g_stepsTaken;
    if (step != g_faultStep.load())
        return true;
    switch (g_stepFault.load()) {
    case StepFault::Stop:
        // No handler, no buffer flushed: what a kill leaves.
        std::_Exit(kStoppedStatus);
    case StepFault::NoSpace:
        errno = ENOSPC;
        return false;
    case StepFault::IoError:
        errno = EIO;
        return false;
    }
    return true;
}
