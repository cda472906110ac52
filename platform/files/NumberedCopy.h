#pragma once

#include "platform/files/FileDescriptor.h"

#include <string>

// One numbered copy with each system's own calls. A backend writes the copy under a temporary
// name, so that a copy cut short never takes a number, and gives it its number through
// NameFirstFree (NumberedCopies.h).

// Writes a new copy of the file at `path`, once KeepNumberedCopy has found that none holds its
// bytes. May throw std::bad_alloc.
bool WriteNumberedCopy(const char* path);
// Opens for reading a numbered copy that may hold them, a regular file reached through no
// link; not open otherwise. May throw std::bad_alloc.
FileDescriptor OpenKeptCopy(const std::string& name);
// True when both are open on one file, as two of its hard links are.
bool IsSameFile(const FileDescriptor& a, const FileDescriptor& b);
