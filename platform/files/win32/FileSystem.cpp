#include "platform/files/FileSystem.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/files/win32/WidePath.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

bool FileExists(const char* path) {
    return path && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// Binary, or the C library would turn CR LF into LF; not inherited by child processes.
FileDescriptor OpenForReading(const char* path) {
    if (!path) {
        errno = EINVAL;
        return FileDescriptor();
    }
    FileDescriptor file(::_wopen(WidePath(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    if (!file.IsOpen())
        return file;
    struct _stat64 status;
    if (::_fstat64(file.Get(), &status) != 0)
        return FileDescriptor();
    if ((status.st_mode & _S_IFMT) != _S_IFREG) {
        file.Close();
        errno = EINVAL;
    }
    return file;
}
