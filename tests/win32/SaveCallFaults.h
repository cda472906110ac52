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

// Not a system error: ReplaceFileW removes the file it was to replace and fails with
// ERROR_UNABLE_TO_MOVE_REPLACEMENT, as the system does when it is given no name to set that
// file aside under.
inline constexpr DWORD kReplacedRemoved = 0xFFFFFFFD;

// Thrown by the call at which the program stops, as if its process were killed there: the
// call is not made, and nothing of the save runs after it but its objects' release, which
// the system's own ending of the process does as well.
struct Stopped {};

enum class Call { kCreate, kFlush, kReplace, kMove, kDelete };

// The `step`-th counted call from now fails with `error`; with `sticky`, every later call of
// the same function fails as well. A failing ReplaceFileW leaves the file it was to replace as
// the system's does: ERROR_UNABLE_TO_MOVE_REPLACEMENT removes it when no backup name is given,
// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 moves it to the backup name (removes it when there is none).
void Arm(const std::string& target, int step, DWORD error, bool sticky);
// Once armed, the `step`-th counted call from now throws Stopped.
void StopAt(int step);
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
