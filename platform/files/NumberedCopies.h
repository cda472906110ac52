#pragma once

#include "platform/files/FileDescriptor.h"

#include <functional>
#include <string>

// The numbered copy's rules, the same on both systems. Each backend writes the copy with its
// own calls under a temporary name, so that a copy cut short never takes a number, and gives
// it its number through NameFirstFree.

// Each backend's own: WriteNumberedCopy writes a new copy of the file at `path`, once
// KeepNumberedCopy has found that none holds its bytes; OpenKeptCopy opens for reading a
// numbered copy that may hold them, a regular file reached through no link, and is not open
// otherwise. Both may throw std::bad_alloc.
bool WriteNumberedCopy(const char* path);
FileDescriptor OpenKeptCopy(const std::string& name);
// True when both are open on one file, as two of its hard links are.
bool IsSameFile(const FileDescriptor& a, const FileDescriptor& b);

// True when one of `<path>.1` to `<path>.999` holds the bytes of the file at `path`: a log
// kept at an earlier start is not kept again. A link to the file itself keeps nothing: it
// changes with the file.
bool AlreadyKept(const std::string& path);

enum class Naming { Named, Taken, Failed };

// Gives the written copy the first free `<path>.N` through `nameAs`, which takes over no
// existing name, be it a file, a folder or a link. False when every number is taken or naming
// fails.
bool NameFirstFree(const std::string& path,
                   const std::function<Naming(const std::string& name)>& nameAs);
