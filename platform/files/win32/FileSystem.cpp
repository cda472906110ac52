/*
 * Tells whether a path exists, opens it for reading, and finds out whether it could be written by
 * trying, without changing any content.
 */
#include "platform/files/FileSystem.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/files/win32/HeldTemporaries.h"
#include "platform/files/win32/WidePath.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <string>

bool FileExists(const char* path) {
    return path && GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Binary, or the C library would turn CR LF into LF; not inherited by child processes.
FileDescriptor OpenForReading(const char* path) {
    if (!path) {
        errno = EINVAL;
        return FileDescriptor();
    }
    FileDescriptor file(::_wopen(WidePath(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    file.KeepOnlyRegularFile();
    return file;
}

bool CanWriteFile(const char* path) {
    if (!path || !*path)
        return false;
    const std::wstring target = WidePath(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return false;
    // Only creating a file in the folder tells whether an absent one could be made. The probe
    // bears a temporary's name, never the target's.
    if (!exists) {
        std::wstring probe;
        FileDescriptor file = CreateHeldTemporary(path, probe);
        if (!file.IsOpen())
            return false;
        // A held temporary shares no deletion, so it must be closed before it can go.
        file.Close();
        DeleteFileW(probe.c_str());
        return true;
    }
    // Attributes tell nothing of the DACL or of a program that refuses other writers; opening
    // does. OPEN_EXISTING neither creates nor empties the file.
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}
