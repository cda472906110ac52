#include "platform/files/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

bool FileExists(const char* path) {
    struct stat status;
    return path && ::stat(path, &status) == 0;
}

FileDescriptor OpenForReading(const char* path) {
    // O_NONBLOCK keeps a FIFO in the file's place from hanging the open; it is refused below.
    FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen())
        return file;
    struct stat status;
    if (::fstat(file.Get(), &status) != 0)
        return FileDescriptor();
    if (!S_ISREG(status.st_mode)) {
        file.Close();
        errno = EINVAL;
    }
    return file;
}
