#include "platform/files/PrivateProfile.h"

#include "platform/files/ProfileFile.h"

#include <string_view>

namespace {

// Null, or holding a byte that would break the file's layout. Windows' own call deletes the
// key for a null value and the whole section for a null key, and writes a line end as it is.
bool Unsafe(const char* text, std::string_view refused) {
    return !text || std::string_view(text).find_first_of(refused) != std::string_view::npos;
}

} // namespace

UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                           const char* fileName) {
    if (!section || !key || !fileName || ProfileFile::LargerThan(fileName, MAX_PROFILE_BYTES))
        return static_cast<UINT>(defaultValue);
    return ProfileFile::GetInt(section, key, defaultValue, fileName);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName) {
    if (Unsafe(section, "\r\n]") || Unsafe(key, "\r\n=[") || Unsafe(value, "\r\n") || !fileName ||
        ProfileFile::LargerThan(fileName, MAX_PROFILE_BYTES))
        return FALSE;
    return ProfileFile::WriteString(section, key, value, fileName) ? TRUE : FALSE;
}
