#pragma once

#include "platform/core/win32/WindowsApi.h"
#include "platform/files/FileDescriptor.h"

#include <string>

// The temporary files of TemporaryNames.h with Windows' calls: the writer holds the file open
// from its creation until it is whole, sharing it with nobody who would delete it, so a file
// of that name that can be deleted is abandoned.

// A new file at `name`, open for writing and not deletable while it is open; its access is
// `security`'s, or the folder's when null. Not open on failure, with GetLastError() telling why.
FileDescriptor CreateHeldFile(const std::wstring& name, SECURITY_ATTRIBUTES* security = nullptr);

// A new temporary file for `target`, its name in `name`.
FileDescriptor CreateHeldTemporary(const std::string& target, std::wstring& name,
                                   SECURITY_ATTRIBUTES* security = nullptr);

// Removes the abandoned temporary files of `target` while `target` exists: without it, one
// may hold its only copy, as a save whose new content could not take the name leaves it.
void RemoveAbandonedTemporaries(const std::wstring& target);
