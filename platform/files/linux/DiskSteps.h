#pragma once

#include "platform/files/WriteEvery.h"
#include "platform/files/linux/SystemCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/types.h>

// The calls by which a save changes the disk, each a step that the tests' calls can stop.
namespace DiskSteps {

inline bool Sync(int fd) {
    return SystemCalls::Fsync(fd) == 0;
}

inline bool Truncate(int fd, off_t size) {
    return SystemCalls::Ftruncate(fd, size) == 0;
}

// Room for [offset, offset + size) without changing the file's size. A file system that
// cannot reserve room counts as done: its writes find the room or fail on their own.
inline bool Reserve(int fd, off_t offset, off_t size) {
    return SystemCalls::Reserve(fd, offset, size) == 0 || errno == EOPNOTSUPP;
}

// All of `bytes` at `offset`, one write call per step.
inline bool WriteAt(int fd, std::string_view bytes, off_t offset) {
    return WriteEvery(bytes, [fd, &offset](std::string_view rest) {
        const ssize_t written = SystemCalls::Pwrite(fd, rest.data(), rest.size(), offset);
        if (written > 0)
            offset += written;
        return written;
    });
}

inline bool Rename(const char* from, const char* to, unsigned int flags = 0) {
    return SystemCalls::Rename(from, to, flags) == 0;
}

inline bool Link(const char* from, const char* to) {
    return SystemCalls::Link(from, to) == 0;
}

inline bool Unlink(const char* path) {
    return SystemCalls::Unlink(path) == 0;
}

// A new file that no name held before.
inline int CreateNew(const char* path, mode_t mode) {
    return SystemCalls::Open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

} // namespace DiskSteps
