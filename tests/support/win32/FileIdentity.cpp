/*
 * Gives the file's index on its volume as one 64-bit number, joined from two halves, or 0 when the
 * file cannot be opened or queried.
 */
#include "tests/support/FileIdentity.h"

#include <windows.h>

// The C library's st_ino is always 0 here.
std::uint64_t FileIdentity(const std::string& path) {
    // Asking for attributes alone and sharing all access lets this work while others hold the file
    // open.
    HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool read = GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    return read ? (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow : 0;
}
