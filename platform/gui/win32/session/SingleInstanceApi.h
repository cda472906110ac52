#pragma once

#include <cstdint>
#include <string>

// The system's side of one copy for each folder, in standard types for the layer's session
// units.
namespace SingleInstanceApi {

enum class LockOpen {
    Taken,      // this process holds the file
    InUse,      // another process holds it
    Unavailable // it can be neither made nor opened for writing
};

// Opens the file at `path` for writing, shared with no one and deleted at its close, for the
// process's life: the system closes it as the process ends, also at a crash.
LockOpen OpenLockFile(const std::wstring& path);
// The folder at `path` as the file system knows it, whatever the path: its volume's serial
// number and its file index as text. Empty when the folder cannot be opened.
std::wstring FolderId(const std::wstring& path);

// A hidden top-level window on the calling thread, for the process's life, of the given name,
// that calls `received` at each second start sent to it, also from a lower integrity level.
void ListenForSecondStarts(const std::wstring& windowName, void (*received)());
// The window that ListenForSecondStarts made under that name on this desktop, or 0.
std::uintptr_t FindListener(const std::wstring& windowName);
// Lets the window's process come to the foreground and sends it a second start; true when it
// answered within `timeoutMs`.
bool SendSecondStart(std::uintptr_t window, unsigned timeoutMs);

} // namespace SingleInstanceApi
