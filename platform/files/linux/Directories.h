#pragma once

#include <string>

// Directory steps shared by the layer's whole-file operations.

// The directory that holds `path`: "." for a bare name, "/" for an entry of the root.
std::string DirectoryOf(const std::string& path);

// Brings the directory's entries, such as a name just created or renamed, to the disk. False
// when the flush fails. A directory that may not be read cannot be flushed and counts as
// done: its entries then reach the disk with the file system's next commit.
bool SyncDirectory(const std::string& directory);
