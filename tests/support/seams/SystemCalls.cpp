/*
 * Lets FileFault shorten or refuse a read or write before the system sees it, and reports the
 * bytes that a write did move.
 */
#include "platform/files/SystemCalls.h"

#include "tests/support/seams/FileFault.h"

#include <cerrno>
#include <unistd.h>

ssize_t SystemCalls::Read(int fd, void* buffer, unsigned int count) {
    std::size_t allowed = count;
    if (!FileFault::AllowRead(allowed)) {
        errno = EIO;
        return -1;
    }
    return ::read(fd, buffer, static_cast<unsigned int>(allowed));
}

ssize_t SystemCalls::Write(int fd, const void* bytes, unsigned int count) {
    std::size_t allowed = count;
    if (!FileFault::AllowWrite(allowed)) {
        errno = EIO;
        return -1;
    }
    // The byte budget is asked first, so a write it refuses does not count as a step. A refusal
    // here has already set errno.
    if (!FileFault::AllowStep())
        return -1;
    const ssize_t written = ::write(fd, bytes, static_cast<unsigned int>(allowed));
    if (written > 0)
        FileFault::Wrote(fd, bytes, static_cast<std::size_t>(written));
    return written;
}
