/*
 * Owns one descriptor, with -1 for none, and moves bytes through SystemCalls. Moving and closing
 * both swap -1 into the field, so a descriptor has one owner and is closed once. CopyRestOf joins
 * ReadSome on the source to WriteAll here, from the source's current position on.
 */
#include "platform/files/FileDescriptor.h"

#include "platform/files/SystemCalls.h"
#include "platform/files/WriteEvery.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

FileDescriptor::~FileDescriptor() {
    Close();
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this test, a self-move would close the very descriptor it should keep.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

namespace {

// Bytes one call moves at most: Windows' C library counts them in an unsigned int.
unsigned int OneCall(std::size_t count) {
    return static_cast<unsigned int>(std::min<std::size_t>(count, INT_MAX));
}

} // namespace

long FileDescriptor::ReadSome(char* buffer, std::size_t size) {
    for (;;) {
        ssize_t got = SystemCalls::Read(m_fd, buffer, OneCall(size));
        // EINTR means a signal came before any byte was read, so repeating the call loses nothing.
        if (got >= 0 || errno != EINTR)
            return static_cast<long>(got);
    }
}

bool FileDescriptor::WriteAll(std::string_view bytes) {
    return WriteEvery(bytes, [this](std::string_view rest) {
        return SystemCalls::Write(m_fd, rest.data(), OneCall(rest.size()));
    });
}

bool FileDescriptor::Close() {
    if (m_fd < 0)
        return true;
    // Linux releases the descriptor even when close fails, so it is never retried.
    int fd = std::exchange(m_fd, -1);
    return ::close(fd) == 0;
}

bool FileDescriptor::CopyRestOf(FileDescriptor& source) {
    char piece[64 * 1024];
    for (;;) {
        long got = source.ReadSome(piece, sizeof piece);
        // 0 is the source's end and so success; -1 is a failed read.
        if (got <= 0)
            return got == 0;
        if (!WriteAll(std::string_view(piece, static_cast<std::size_t>(got))))
            return false;
    }
}

bool FileDescriptor::KeepOnlyRegularFile() {
    if (!IsOpen())
        return false;
    struct stat status;
    if (::fstat(m_fd, &status) != 0) {
        // Close may change errno, so the caller gets fstat's error back afterwards.
        const int error = errno;
        Close();
        errno = error;
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        Close();
        // Set after Close, which could overwrite it.
        errno = EINVAL;
        return false;
    }
    return true;
}
