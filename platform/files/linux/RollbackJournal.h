#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// An overwrite in place that a stop at any point undoes. Before the first old byte is
// overwritten, the old bytes about to be overwritten are kept, with a footer naming the old
// length, past the end of both the old and the new content, in the file itself: a folder that
// takes no new file still takes that. Cutting the file to the new length is the commit: it
// drops the journal with the old tail. Until then, a failure or the next start writes the
// kept bytes back and cuts the file to its old length.
//
// The journal sits where a reader of the file would see it only while a save runs or after a
// crash: every start rolls it back before the file is read.

// Overwrites the file open read-write at `fd`, `oldSize` bytes long, with `bytes`. False on
// any failure, with the old content whole (or rolled back by the next start when even writing
// it back failed).
bool OverwriteWithJournal(int fd, off_t oldSize, std::string_view bytes);

// Rolls back an overwrite of `target` that a stop left unfinished.
void RollBackInterruptedOverwrite(const std::string& target);
