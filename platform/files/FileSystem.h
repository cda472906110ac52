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

// Replaces the content of `path` with `bytes`, or creates the file; links are followed, on
// Linux to a target that may not exist yet. Where the result is the same file (Linux: its
// owner, group and mode given to the new one, a single name, no ACL or other extended
// attribute; Windows: a single name and no link, the system giving the new file the old one's
// attributes and security), the new content goes to a temporary file beside the target
// (TemporaryNames.h), reaches the disk, and only then takes the target's name; on Windows a
// target that another program holds for a moment is tried again for about a second.
// Otherwise (another link, an attribute, a folder that takes no new file, an owner that cannot
// be given back) the file is written in place behind a journal that it holds itself, past its
// end (OverwriteJournal.h), on both systems. Either way a failure at any point leaves the old
// content whole (in place, when even putting it back fails, once RemoveStaleTemporaries has
// run), and a stop or a power cut at any point leaves the old or the new content once
// RemoveStaleTemporaries has run. True only once the new content is on the disk. On Windows
// the temporary takes a name that says it is whole once on the disk, and only a file of that
// name ever takes the target's; ReplaceFileW sets the target aside under a name of the save's
// own. Where the target has left its name and the new content cannot take it, the save fails
// and both stay, never removed while the target is missing.
// A target or directory that grants write access to nobody counts as read-only, even for the
// superuser: a read-only target fails, a read-only directory is written in place. Only
// regular files are replaced.
bool ReplaceFileContent(const char* path, std::string_view bytes);

// What a save of `path` that its process did not finish left, such as at a crash, settled
// before the file is read: an overwrite in place is undone; on Windows a missing `path` takes
// the newest whole new content of a save by rename, or else the target it set aside, and those
// go once `path` exists; the temporary files of the saves and copies of `path` that no process
// still writes go. No folder, link or file with a second name is taken for `path`, and no
// file is read for it. Files that merely look like the saves' files stay. False when an
// overwrite of `path` may be left unfinished, such as while another holds its journal or the
// disk fails: the file may then hold the journal past its content, which a reader would take
// for more of it.
bool RemoveStaleTemporaries(const char* path);

// Keeps a copy of the file at `path` beside it, under the first free name of `<path>.1` to
// `<path>.999`: no existing name is ever taken over. A file that a numbered copy already holds
// byte for byte is not copied again. The copy is written under a temporary name and takes its
// number only once whole on the disk, so no stop leaves a partial numbered copy. It is readable
// by no one who may not read the file: it takes the file's owner, group and ACL on Linux, its
// DACL on Windows, and is its user's alone where it cannot. True once the copy has reached the
// disk; on any failure no copy is left.
bool KeepNumberedCopy(const char* path);

// Whether a save of `path` could take place now: an existing file opens for writing and grants
// write access to someone, and an absent one could be made in its folder (a file of the
// temporary name that ReplaceFileContent uses is made there and removed at once). Nothing
// else is changed.
bool CanWriteFile(const char* path);
