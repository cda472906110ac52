/*
 * Reads, changes and locks one open file through its descriptor. Size, reads and the lock ask the
 * system directly, while whatever changes the file goes through DiskSteps. Offsets come in
 * unsigned and turn into the signed off_t at each call.
 */
#include "platform/files/SystemJournalFile.h"

#include "platform/files/linux/DiskSteps.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool SystemJournalFile::Size(std::uint64_t& size) {
    struct stat status;
    if (::fstat(m_fd, &status) != 0)
        return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool SystemJournalFile::ReadAt(char* buffer, std::size_t size, std::uint64_t offset) {
    while (size > 0) {
        const ssize_t got = ::pread(m_fd, buffer, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // The end of the file is no error to pread and leaves errno as it was, so a file too
            // short for the read needs one set here.
            if (got == 0)
                errno = EIO;
            return false;
        }
        // pread may give less than asked: with 60 of 100 bytes read, the next turn asks for 40 at
        // 60 further on.
        buffer += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool SystemJournalFile::WriteAt(std::string_view bytes, std::uint64_t offset) {
    return DiskSteps::WriteAt(m_fd, bytes, static_cast<off_t>(offset));
}

bool SystemJournalFile::Sync() {
    return DiskSteps::Sync(m_fd);
}

bool SystemJournalFile::Truncate(std::uint64_t size) {
    return DiskSteps::Truncate(m_fd, static_cast<off_t>(size));
}

bool SystemJournalFile::Reserve(std::uint64_t offset, std::uint64_t size) {
    return DiskSteps::Reserve(m_fd, static_cast<off_t>(offset), static_cast<off_t>(size));
}

// A lock of the open file itself, not of the process, so that a start in this process is kept
// out as well as one in another.
bool SystemJournalFile::TryLock() {
    // A start and length of zero cover the whole file, however far it grows.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(m_fd, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}
