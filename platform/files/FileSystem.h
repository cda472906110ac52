#pragma once

#include "platform/files/FileDescriptor.h"

#include <string>
#include <string_view>

// File system queries and whole-file operations. Paths are the system's own bytes, passed
// through unchanged: the program only joins ASCII file names to them.

// True when the path names anything at all, as an attribute query would.
bool FileExists(const char* path);

// Opens a regular file for reading, with no sharing restriction. Not open on failure, with
// errno set (EINVAL for something that is not a regular file, such as a directory or FIFO).
FileDescriptor OpenForReading(const char* path);

// The whole content of a file of at most `maxBytes` bytes. 0 on success, otherwise the errno of
// the failure (ENOENT when the file is absent, EFBIG when it holds more); `bytes` is then
// empty.
int ReadFileBytes(const char* path, std::string& bytes, std::size_t maxBytes);

// Replaces the content of `path` (following symbolic links, to a target that may not exist
// yet) with `bytes`, or creates the file. Where the result is the same file (its owner, group
// and mode given to the new one, a single name, no ACL or other extended attribute), the new
// content goes to a temporary file beside the target, reaches the disk, and only then takes
// the target's name. Otherwise (another link, an attribute, a folder that takes no new file,
// an owner that cannot be given back) the file is written in place, after the bytes it
// overwrites have been kept past its end with room reserved for all of it; cutting it to the
// new length drops them. Either way a failure at any point leaves the old content whole (in
// place, when even writing the kept bytes back fails, once RemoveStaleTemporaries has run),
// and a stop at any point leaves the old or the new content once RemoveStaleTemporaries has
// run.
// A target or directory that grants write access to nobody counts as read-only, even for the
// superuser: a read-only target fails, a read-only directory is written in place. Only
// regular files are replaced.
bool ReplaceFileContent(const char* path, std::string_view bytes);

// What a save of `path` that its process did not finish left, such as at a crash, undone
// before the file is read: an overwrite in place is rolled back, and the temporary files of
// the saves and copies of `path` that no process still writes go.
void RemoveStaleTemporaries(const char* path);

// Keeps a copy of the file at `path` beside it, under the first free name of `<path>.1` to
// `<path>.999`: no existing name is ever taken over. A file that a numbered copy already holds
// byte for byte is not copied again. The copy is readable by no one who may not read the
// file. True once the copy has reached the disk; on any failure no copy is left.
bool KeepNumberedCopy(const char* path);
