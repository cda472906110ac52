#pragma once

#include "platform/files/FileDescriptor.h"

#include <string>
#include <string_view>

// What each backend does with its system's calls for the whole-file operations and the
// executable's path. Each may throw std::bad_alloc, which the shared functions turn into
// their failure.
namespace SystemFiles {

bool ReplaceFileContent(const char* path, std::string_view bytes);
void RemoveStaleTemporaries(const char* path);
// Writes a new numbered copy; WholeFiles checks first that none holds the same bytes.
bool KeepNumberedCopy(const char* path);
// A numbered copy that may hold the log's bytes: a regular file reached through no link, open
// for reading. Not open otherwise.
FileDescriptor OpenKeptCopy(const std::string& name);
// Empty when the system cannot tell.
std::string ExecutablePath();

} // namespace SystemFiles
