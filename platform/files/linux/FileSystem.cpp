#include "platform/files/FileSystem.h"

#include "platform/files/linux/Directories.h"
#include "platform/files/linux/LockedTemporaries.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

bool FileExists(const char* path) {
    struct stat status;
    return path && ::stat(path, &status) == 0;
}

FileDescriptor OpenForReading(const char* path) {
    // O_NONBLOCK keeps a FIFO in the file's place from hanging the open; it is refused below.
    FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    file.KeepOnlyRegularFile();
    return file;
}

bool CanWriteFile(const char* path) {
    if (!path || !*path)
        return false;
    struct stat status;
    if (::stat(path, &status) == 0) {
        // Opening a device for writing may do something of its own: only a file is tried.
        if (!S_ISREG(status.st_mode) || !(status.st_mode & 0222))
            return false;
        FileDescriptor file(::open(path, O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        return file.IsOpen();
    }
    const std::string directory = DirectoryOf(path);
    if (::stat(directory.c_str(), &status) != 0 || !(status.st_mode & 0222))
        return false;
    std::string probe;
    FileDescriptor file = CreateLockedTemporary(path, 0600, probe);
    if (!file.IsOpen())
        return false;
    ::unlink(probe.c_str());
    return true;
}
