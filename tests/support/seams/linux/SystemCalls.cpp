#include "platform/files/linux/SystemCalls.h"

#include "tests/support/seams/FileFault.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Each call that changes the disk is a step that FileFault may stop or fail before it is taken.

int SystemCalls::Fsync(int fd) {
    return FileFault::AllowStep() ? ::fsync(fd) : -1;
}

int SystemCalls::Ftruncate(int fd, off_t size) {
    return FileFault::AllowStep() ? ::ftruncate(fd, size) : -1;
}

int SystemCalls::Reserve(int fd, off_t offset, off_t size) {
    if (!FileFault::AllowStep())
        return -1;
    return size == 0 ? 0 : ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, size);
}

ssize_t SystemCalls::Pwrite(int fd, const void* bytes, std::size_t count, off_t offset) {
    if (!FileFault::AllowWrite(count)) {
        errno = EIO;
        return -1;
    }
    return FileFault::AllowStep() ? ::pwrite(fd, bytes, count, offset) : -1;
}

int SystemCalls::Rename(const char* from, const char* to, unsigned int flags) {
    return FileFault::AllowStep() ? ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags) : -1;
}

int SystemCalls::Link(const char* from, const char* to) {
    return FileFault::AllowStep() ? ::link(from, to) : -1;
}

int SystemCalls::Unlink(const char* path) {
    return FileFault::AllowStep() ? ::unlink(path) : -1;
}

int SystemCalls::Open(const char* path, int flags, mode_t mode) {
    return FileFault::AllowStep() ? ::open(path, flags, mode) : -1;
}
