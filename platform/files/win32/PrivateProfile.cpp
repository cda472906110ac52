#include "platform/files/PrivateProfile.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/files/win32/ProfileApi.h"
#include "platform/files/win32/WidePath.h"

#include <new>

#include <string_view>

namespace {

// Null, or holding a byte that would break the file's layout. The system's call deletes the
// key for a null value and the whole section for a null key, and writes a line end as it is.
bool Unsafe(const char* text, std::string_view refused) {
    return !text || std::string_view(text).find_first_of(refused) != std::string_view::npos;
}

// The system's calls take the whole file into memory: a file past the size the layer reads is
// left to no call.
bool Oversized(const char* fileName) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    try {
        if (!GetFileAttributesExW(WidePath(fileName).c_str(), GetFileExInfoStandard, &data))
            return false;
    } catch (const std::bad_alloc&) {
        return true;
    }
    const ULONGLONG size = (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    return size > MAX_PROFILE_BYTES;
}

} // namespace

UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                           const char* fileName) {
    if (!section || !key || !fileName || Oversized(fileName))
        return static_cast<UINT>(defaultValue);
    return ProfileApi::GetInt(section, key, defaultValue, fileName);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName) {
    if (Unsafe(section, "\r\n]") || Unsafe(key, "\r\n=[") || Unsafe(value, "\r\n") || !fileName ||
        Oversized(fileName))
        return FALSE;
    return ProfileApi::WriteString(section, key, value, fileName) ? TRUE : FALSE;
}
