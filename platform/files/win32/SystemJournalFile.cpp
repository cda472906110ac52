/*
 * Gives the overwrite journal its file operations on a descriptor that is already open. Reads and
 * writes carry their own offset and go on until the whole range is done, in calls of at most 1
 * GiB. Reading, writing and locking leave the reason for a failure in errno, translated from the
 * system's error.
 */
#include "platform/files/SystemJournalFile.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/files/WriteEvery.h"

#include <algorithm>
#include <cerrno>
#include <io.h>

namespace {

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// The offset is split into two 32-bit halves: 0x100000005 becomes Offset 5 and OffsetHigh 1.
OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// Each call's count stays within a DWORD.
constexpr std::size_t kLargestCall = 1u << 30;

// Windows' locks bar reads and writes of the range they hold, so the journal's lock holds a
// byte far past any content instead.
constexpr std::uint64_t kLockAt = std::uint64_t{1} << 62;

} // namespace

bool SystemJournalFile::Size(std::uint64_t& size) {
    LARGE_INTEGER length;
    if (!GetFileSizeEx(HandleOf(m_fd), &length))
        return false;
    size = static_cast<std::uint64_t>(length.QuadPart);
    return true;
}

bool SystemJournalFile::ReadAt(char* buffer, std::size_t size, std::uint64_t offset) {
    while (size > 0) {
        OVERLAPPED at = At(offset);
        DWORD got = 0;
        // No bytes read means the file ends before the range does. That is a failure too, and
        // without the test the loop would never finish.
        if (!ReadFile(HandleOf(m_fd), buffer, static_cast<DWORD>(std::min(size, kLargestCall)),
                      &got, &at) ||
            got == 0) {
            errno = EIO;
            return false;
        }
        buffer += got;
        size -= got;
        offset += got;
    }
    return true;
}

// The offset is captured by reference and moves on by what was written, so a call after a short
// write continues behind it.
bool SystemJournalFile::WriteAt(std::string_view bytes, std::uint64_t offset) {
    return WriteEvery(bytes, [this, &offset](std::string_view rest) -> long long {
        OVERLAPPED at = At(offset);
        DWORD written = 0;
        if (!WriteFile(HandleOf(m_fd), rest.data(),
                       static_cast<DWORD>(std::min(rest.size(), kLargestCall)), &written, &at)) {
            errno = GetLastError() == ERROR_DISK_FULL ? ENOSPC : EIO;
            return -1;
        }
        offset += written;
        return written;
    });
}

bool SystemJournalFile::Sync() {
    return FlushFileBuffers(HandleOf(m_fd));
}

bool SystemJournalFile::Truncate(std::uint64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return SetFileInformationByHandle(HandleOf(m_fd), FileEndOfFileInfo, &end, sizeof end);
}

// An allocation below the file's size would cut the file: only room beyond it is asked for.
bool SystemJournalFile::Reserve(std::uint64_t offset, std::uint64_t size) {
    std::uint64_t current = 0;
    if (!Size(current) || offset + size <= current)
        return true;
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(offset + size);
    // Only a full disk counts as failure: a file system that refuses the request for another
    // reason still lets the overwrite go on.
    return SetFileInformationByHandle(HandleOf(m_fd), FileAllocationInfo, &allocation,
                                      sizeof allocation) ||
           GetLastError() != ERROR_DISK_FULL;
}

bool SystemJournalFile::TryLock() {
    OVERLAPPED at = At(kLockAt);
    if (LockFileEx(HandleOf(m_fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &at))
        return true;
    // EAGAIN tells the caller that another holder has the lock, ENOLCK that locking itself failed.
    errno = GetLastError() == ERROR_LOCK_VIOLATION ? EAGAIN : ENOLCK;
    return false;
}
