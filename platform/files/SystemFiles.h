#pragma once

#include <string>
#include <string_view>

// What each backend does with its system's calls for the whole-file operations and the
// executable's path. Each may throw std::bad_alloc, which the shared functions turn into
// their failure.
namespace SystemFiles {

bool ReplaceFileContent(const char* path, std::string_view bytes);
void RemoveStaleTemporaries(const char* path);
bool KeepNumberedCopy(const char* path);
// Empty when the system cannot tell.
std::string ExecutablePath();

} // namespace SystemFiles
