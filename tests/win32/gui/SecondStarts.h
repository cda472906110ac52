#pragma once

#include <string>

// Second starts in processes of their own (hold_folder.exe beside the suite) and other paths to
// one folder, in standard types for the tests, which cannot include the system's headers.
namespace SecondStarts {

// Starts HoldFolder on `folder` (without its last backslash) in a process of its own; the
// process is the system's handle.
void* Start(const std::string& folder);
// Waits for the process, without handling this thread's messages, and returns its exit status:
// the FolderHold it found.
int ExitStatus(void* process);

// The folder's 8.3 short path; empty when the system gives none.
std::string ShortPath(const std::string& folder);
// The folder through Wine's drive Z:, the Unix root; empty when not under Wine.
std::string UnixRootPath(const std::string& folder);
// Opens the file for writing and shared with no one, for the process's life, as another
// session's copy holds its folder's lock file.
bool HoldExclusively(const std::string& path);

} // namespace SecondStarts
