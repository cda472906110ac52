#pragma once

#include "platform/files/FileDescriptor.h"

#include <string>
#include <sys/types.h>

// The temporary files of TemporaryNames.h with Linux's calls: the writer holds a lock on the
// file from its creation to its rename, so a file of that name that nobody locks is abandoned.

// A new, locked temporary file for `target` with `mode`, its name in `name`. Not open on
// failure, with errno set.
FileDescriptor CreateLockedTemporary(const std::string& target, mode_t mode, std::string& name);

// Removes the abandoned temporary files of `target`.
void RemoveAbandonedTemporaries(const std::string& target);
