#pragma once

#include "platform/files/FileDescriptor.h"

#include <string>

// The temporary files of TemporaryNames.h with Windows' calls: the writer holds the file open
// from its creation until it is whole, sharing it with nobody who would delete it, so a file
// of that name that can be deleted is abandoned.

// A new file at `name`, open for writing and not deletable while it is open. Not open on
// failure, with GetLastError() telling why.
FileDescriptor CreateHeldFile(const std::wstring& name);

// A new temporary file for `target`, its name in `name`.
FileDescriptor CreateHeldTemporary(const std::string& target, std::wstring& name);

// Removes the abandoned temporary files of `target` while `target` exists: without it, one
// may hold its only copy, as a save whose new content could not take the name leaves it.
void RemoveAbandonedTemporaries(const std::wstring& target);
