/*
 * Reads and writes profile entries through the system's wide calls. Section, key and value go
 * through Wide, the file's name through WidePath, because the two kinds of text come in different
 * encodings.
 */
#include "platform/files/ProfileFile.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/files/win32/WidePath.h"

#include <string>

// Names and values are CP932, which the system writes back in the file's own code page; the
// file's name is a path of the backend's.
namespace {
std::wstring Wide(const char* text) {
    // The length -1 makes the count include the terminator: "AB" gives 3, and the last resize
    // leaves 2. A failed conversion gives 0, which ends as an empty string.
    const int size = MultiByteToWideChar(932, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
    if (size > 0)
        MultiByteToWideChar(932, 0, text, -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    return wide;
}
} // namespace

unsigned int ProfileFile::GetInt(const char* section, const char* key, int defaultValue,
                                 const char* fileName) {
    // The converted strings are temporaries that live until the call has returned, so the pointers
    // stay valid throughout it.
    return ::GetPrivateProfileIntW(Wide(section).c_str(), Wide(key).c_str(), defaultValue,
                                   WidePath(fileName).c_str());
}

bool ProfileFile::WriteString(const char* section, const char* key, const char* value,
                              const char* fileName) {
    return ::WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(),
                                        Wide(value).c_str(), WidePath(fileName).c_str()) != FALSE;
}

bool ProfileFile::LargerThan(const char* fileName, unsigned long long bytes) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(WidePath(fileName).c_str(), GetFileExInfoStandard, &data))
        return false;
    return ((ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow) > bytes;
}
