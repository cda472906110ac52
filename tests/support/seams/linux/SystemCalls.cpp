/*
 * Wraps the Linux calls that change files so that a test can fail them at a chosen step and trace
 * those that succeed. A wrapper asks FileFault first, then makes the real call, and reports to
 * SaveTrace last. A refusal looks like a system failure: -1, with errno set.
 */
#include "platform/files/linux/SystemCalls.h"

#include "tests/support/seams/FileFault.h"
#include "tests/support/seams/linux/SaveTrace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Each call that changes the disk is a step that FileFault may stop or fail before it is taken,
// and that SaveTrace keeps once it is taken.

int SystemCalls::Fsync(int fd) {
    // The short circuit keeps the real call from running when the step is refused, so errno stays
    // as the fault set it and the disk is untouched.
    if (!FileFault::AllowStep() || ::fsync(fd) != 0)
        return -1;
    SaveTrace::Synced(fd);
    return 0;
}

int SystemCalls::Ftruncate(int fd, off_t size) {
    if (!FileFault::AllowStep() || ::ftruncate(fd, size) != 0)
        return -1;
    SaveTrace::Truncated(fd, size);
    return 0;
}

int SystemCalls::Reserve(int fd, off_t offset, off_t size) {
    if (!FileFault::AllowStep())
        return -1;
    // fallocate rejects a length of 0 with EINVAL, so an empty reservation skips the call, yet
    // still counts as a step and is recorded. KEEP_SIZE reserves the room without changing the
    // file's length.
    if (size != 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, size) != 0)
        return -1;
    SaveTrace::Reserved(fd, offset, size);
    return 0;
}

ssize_t SystemCalls::Pwrite(int fd, const void* bytes, std::size_t count, off_t offset) {
    // This may lower count itself, so the call below writes only what was granted and the caller
    // sees a short write.
    if (!FileFault::AllowWrite(count)) {
        errno = EIO;
        return -1;
    }
    if (!FileFault::AllowStep())
        return -1;
    const ssize_t written = ::pwrite(fd, bytes, count, offset);
    // Reported with the given offset, because pwrite leaves the descriptor's position alone and
    // the offset could not be worked out from it, as it is for plain writes.
    if (written > 0)
        SaveTrace::Written(fd, offset, bytes, static_cast<std::size_t>(written));
    return written;
}

int SystemCalls::Rename(const char* from, const char* to, unsigned int flags) {
    // With AT_FDCWD on both sides, relative paths resolve against the working directory, as with
    // plain rename; renameat2 is needed for the flags.
    if (!FileFault::AllowStep() || ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags) != 0)
        return -1;
    SaveTrace::Renamed(from, to, flags);
    return 0;
}

int SystemCalls::Link(const char* from, const char* to) {
    if (!FileFault::AllowStep() || ::link(from, to) != 0)
        return -1;
    SaveTrace::Linked(from, to);
    return 0;
}

int SystemCalls::Unlink(const char* path) {
    if (!FileFault::AllowStep() || ::unlink(path) != 0)
        return -1;
    SaveTrace::Unlinked(path);
    return 0;
}

int SystemCalls::Open(const char* path, int flags, mode_t mode) {
    if (!FileFault::AllowStep())
        return -1;
    const int fd = ::open(path, flags, mode);
    // An open without O_CREAT still counts as a step but leaves no record.
    if (fd >= 0 && (flags & O_CREAT))
        SaveTrace::Created(path, fd, flags);
    return fd;
}
