#pragma once

#include <cstddef>

// A read or a write of the file layer fails with EIO once the given number of
// bytes has moved since arming, as a failing disk would; or the k-th step that changes the
// disk (a write, fsync, truncate, room reservation, rename, unlink or new file) fails or
// ends the process there, as a crash would. The tests' SystemCalls units ask it before each call.
namespace FileFault {
void FailReadsAfter(std::size_t bytes);
void FailWritesAfter(std::size_t bytes);
// Each write moves at most `bytes`, as one cut short by a signal does: the rest is a write
// of its own, and a step of its own.
void SplitWrites(std::size_t bytes);

enum class StepFault {
    Stop,    // the process ends at once, as if killed, before the step
    NoSpace, // the step fails with ENOSPC
    IoError, // the step fails with EIO
};
// Counts steps from 1 afresh; only the `step`-th one is hit.
void FaultAtStep(int step, StepFault fault);
// Steps counted since the last FaultAtStep or Disarm.
int StepsTaken();
// The exit status of a process ended by StepFault::Stop.
inline constexpr int kStoppedStatus = 86;

void Disarm();

// Told of each write that moved bytes, after it, until set back to nullptr: a trace of the
// save's calls listens here, for the descriptor's writes go through the unit both systems share.
using WriteWatcher = void (*)(int fd, const void* bytes, std::size_t written);
void WatchWrites(WriteWatcher watcher);
void Wrote(int fd, const void* bytes, std::size_t written);

// For the reads and writes: shortens `count` to what may still move; false when
// nothing may, that is when the call is to fail.
bool AllowRead(std::size_t& count);
bool AllowWrite(std::size_t& count);
// For each step that changes the disk, before it is taken: false, with errno set, when it
// is to fail.
bool AllowStep();
} // namespace FileFault
