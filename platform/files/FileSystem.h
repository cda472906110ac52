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

// The whole content of a file. 0 on success, otherwise the errno of the failure (ENOENT when
// the file is absent); `bytes` is then empty.
int ReadFileBytes(const char* path, std::string& bytes);

// Replaces the content of `path` (following a symbolic link) with `bytes`, or creates the
// file. Where the result is the same file (its owner, group and mode given to the new one, a
// single name, no ACL or other extended attribute), the new content goes to a temporary file
// beside the target, reaches the disk, and only then takes the target's name, so a failure at
// any point leaves the old content whole. Otherwise (another link, an attribute, a folder
// that takes no new file, an owner that cannot be given back) the file is written in place
// and cut to the new length after, with room for it reserved first where the file system
// can. A target or directory that grants write access to nobody counts as read-only, even for
// the superuser: a read-only target fails, a read-only directory is written in place. Only
// regular files are replaced.
bool ReplaceFileContent(const char* path, std::string_view bytes);

// Removes the temporary files that ReplaceFileContent left beside the target of `path` when
// its process ended before the rename, such as at a crash. Files of a living process stay.
void RemoveStaleTemporaries(const char* path);

// Keeps a copy of the file at `path` beside it, under the first free name of `<path>.1` to
// `<path>.999`: no existing name is ever taken over. True once the copy has reached the disk;
// on any failure no copy is left.
bool KeepNumberedCopy(const char* path);

// Whether a save of `path` could take place now: an existing file opens for writing and grants
// write access to someone, and an absent one could be made in its folder (a file of the
// temporary name that ReplaceFileContent uses is made there and removed at once). Nothing
// else is changed.
bool CanWriteFile(const char* path);
