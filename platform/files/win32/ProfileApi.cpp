/*
 * Passes each call on to the system's ANSI profile function or file query and turns its BOOL or
 * split size into standard types.
 */
#include "platform/files/win32/ProfileApi.h"

#include "platform/core/win32/WindowsApi.h"

unsigned int ProfileApi::GetInt(const char* section, const char* key, int defaultValue,
                                const char* fileName) {
    return ::GetPrivateProfileIntA(section, key, defaultValue, fileName);
}

bool ProfileApi::WriteString(const char* section, const char* key, const char* value,
                             const char* fileName) {
    return ::WritePrivateProfileStringA(section, key, value, fileName) != FALSE;
}

bool ProfileApi::LargerThan(const char* fileName, unsigned long long bytes) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(fileName, GetFileExInfoStandard, &data))
        return false;
    // A high half of 1 with a low half of 0 is 4294967296 bytes, which 32 bits would lose.
    return ((ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow) > bytes;
}
