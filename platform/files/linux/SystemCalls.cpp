/*
 * Passes each call straight to the system and hands its result back, with errno and short counts
 * left for the caller to handle: nothing here retries.
 */
#include "platform/files/linux/SystemCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int SystemCalls::Fsync(int fd) {
    return ::fsync(fd);
}

int SystemCalls::Ftruncate(int fd, off_t size) {
    return ::ftruncate(fd, size);
}

int SystemCalls::Reserve(int fd, off_t offset, off_t size) {
    // fallocate refuses a length of zero with EINVAL, so an empty range counts as reserved without
    // a call.
    return size == 0 ? 0 : ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, size);
}

ssize_t SystemCalls::Pwrite(int fd, const void* bytes, std::size_t count, off_t offset) {
    return ::pwrite(fd, bytes, count, offset);
}

int SystemCalls::Rename(const char* from, const char* to, unsigned int flags) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

int SystemCalls::Link(const char* from, const char* to) {
    return ::link(from, to);
}

int SystemCalls::Unlink(const char* path) {
    return ::unlink(path);
}

int SystemCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
