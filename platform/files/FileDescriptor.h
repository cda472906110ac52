#pragma once

#include <cstddef>
#include <string_view>

// An open POSIX file descriptor, closed when the object goes. Reads and writes go through
// SystemCalls; failures leave errno set.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;

    bool IsOpen() const { return m_fd >= 0; }
    int Get() const { return m_fd; }

    // Bytes read, 0 at the end of the file, -1 on a fault.
    long ReadSome(char* buffer, std::size_t size);
    bool WriteAll(std::string_view bytes);
    // Writes what remains of `source` here, in pieces: a file may be far larger than memory
    // should hold at once.
    bool CopyRestOf(FileDescriptor& source);
    // Reports the error of a delayed write that closing reveals.
    bool Close();
    // Closes anything but a regular file (a folder, a FIFO, a device), with errno EINVAL: a
    // reader wants a file's bytes, not what a device does when read. True while still open.
    bool KeepOnlyRegularFile();

private:
    int m_fd = -1;
};
