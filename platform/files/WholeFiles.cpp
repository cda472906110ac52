/*
 * Wraps the backend's whole-file operations so that running out of memory becomes an ordinary
 * failure instead of an exception reaching the caller.
 */
#include "platform/files/FileSystem.h"
#include "platform/files/NumberedCopies.h"
#include "platform/files/SystemFiles.h"

#include <new>

bool ReplaceFileContent(const char* path, std::string_view bytes) {
    try {
        return SystemFiles::ReplaceFileContent(path, bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void RemoveStaleTemporaries(const char* path) {
    try {
        SystemFiles::RemoveStaleTemporaries(path);
    } catch (const std::bad_alloc&) {
        // They go at a later start.
    }
}

bool KeepNumberedCopy(const char* path) {
    try {
        // A null or empty path fails; a copy already kept counts as success, and no second one is
        // written.
        return path && *path && (AlreadyKept(path) || SystemFiles::KeepNumberedCopy(path));
    } catch (const std::bad_alloc&) {
        return false;
    }
}
