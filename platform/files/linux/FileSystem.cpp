#include "platform/files/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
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

int ReadFileBytes(const char* path, std::string& bytes) {
    bytes.clear();
    FileDescriptor file = OpenForReading(path);
    if (!file.IsOpen())
        return errno;
    char chunk[16 * 1024];
    for (;;) {
        long got = file.ReadSome(chunk, sizeof chunk);
        if (got == 0)
            return 0;
        if (got < 0) {
            int error = errno;
            bytes.clear();
            return error;
        }
        try {
            bytes.append(chunk, static_cast<std::size_t>(got));
        } catch (const std::bad_alloc&) {
            bytes.clear();
            return ENOMEM;
        }
    }
}
