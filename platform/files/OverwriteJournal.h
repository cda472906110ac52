#pragma once

#include "platform/files/JournalFile.h"

#include <string_view>

// An overwrite in place that a stop at any point, or a power cut, undoes. Before the first
// old byte is overwritten, a mark naming the old length goes right past the old end and
// reaches the disk; then the old bytes about to be overwritten are kept, with a footer naming
// both lengths, past the end of both contents. Cutting the file to the new length is the
// commit. Until then, a failure or the next start puts the old content back: from the kept
// bytes when they reached the disk whole, otherwise by cutting the file at the mark, for the
// old bytes were not touched yet. A file system that keeps a size without the data written
// up to it leaves zeros where the mark or footer should be; those are found too.

// Overwrites `file` with `bytes`. False on any failure, with the old content whole (or put
// back by the next start when even that failed), and also when the new content may not have
// reached the disk. A file whose journal another save or start holds is waited for a moment,
// then left as it is: no one else's lock makes a save wait without bound.
bool OverwriteWithJournal(JournalFile& file, std::string_view bytes);

// Puts back the old content of an overwrite that a stop left unfinished. False when that
// could not be done, such as while another holds the file's journal: the file may then hold
// a journal, and a reader would take it for content.
bool RollBackInterruptedOverwrite(JournalFile& file);
