#pragma once

#include "platform/files/FileFault.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

// The calls by which a save changes the disk, each a step that the fault seam can stop.
namespace DiskSteps {

inline bool Sync(int fd) {
    return FileFault::AllowStep() && ::fsync(fd) == 0;
}

inline bool Truncate(int fd, off_t size) {
    return FileFault::AllowStep() && ::ftruncate(fd, size) == 0;
}

// Room for [offset, offset + size) without changing the file's size. A file system that
// cannot reserve room counts as done: its writes find the room or fail on their own.
inline bool Reserve(int fd, off_t offset, off_t size) {
    if (!FileFault::AllowStep())
        return false;
    return size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, size) == 0 ||
           errno == EOPNOTSUPP;
}

// All of `bytes` at `offset`, one write call per step.
inline bool WriteAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        std::size_t count = bytes.size();
        if (!FileFault::AllowWrite(count)) {
            errno = EIO;
            return false;
        }
        if (!FileFault::AllowStep())
            return false;
        ssize_t written = ::pwrite(fd, bytes.data(), count, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

inline bool Rename(const char* from, const char* to, unsigned int flags = 0) {
    return FileFault::AllowStep() && ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags) == 0;
}

inline bool Link(const char* from, const char* to) {
    return FileFault::AllowStep() && ::link(from, to) == 0;
}

inline bool Unlink(const char* path) {
    return FileFault::AllowStep() && ::unlink(path) == 0;
}

// A new file that no name held before.
inline int CreateNew(const char* path, mode_t mode) {
    if (!FileFault::AllowStep())
        return -1;
    return ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

} // namespace DiskSteps
