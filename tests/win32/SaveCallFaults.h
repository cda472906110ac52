#pragma once

#include <windows.h>

#include <string>

// Fails one of the Windows calls that a save makes, as the system would: the kernel32 calls
// the file layer imports are taken over in this test program through their import slots, and
// pass through to the system's own while disarmed. Counted calls: CreateFileW,
// FlushFileBuffers, ReplaceFileW, MoveFileExW and DeleteFileW.
namespace SaveCallFaults {

// Not a system error: the file at `target` is removed by another program just before the call.
inline constexpr DWORD kTargetVanishes = 0xFFFFFFFF;
// Not a system error: another copy of the program starts just before the call and removes
// what it takes for abandoned (RemoveStaleTemporaries of `target`).
inline constexpr DWORD kStartUpRuns = 0xFFFFFFFE;

enum class Call { kCreate, kFlush, kReplace, kMove, kDelete };

// The `step`-th counted call from now fails with `error`; with `sticky`, every later call of
// the same function fails as well. ReplaceFileW failing with ERROR_UNABLE_TO_MOVE_REPLACEMENT
// removes its target first, as the system's does when no backup name is given.
void Arm(const std::string& target, int step, DWORD error, bool sticky);
// Once armed, until the next Arm or Disarm, every other call of `call` fails with `error`; only
// those on `onto` (the file replaced, moved onto or removed) when it is not empty, as a name still
// held by a removed file refuses a new one.
void FailEvery(Call call, DWORD error, const std::string& onto = {});
void Disarm();
// Counted calls since the last Arm or Disarm.
int Calls();
// The number of the last counted call that could put content in place (ReplaceFileW,
// MoveFileExW, FlushFileBuffers); 0 when none was made.
int LastContentCall();

} // namespace SaveCallFaults
