#include "platform/files/win32/WidePath.h"

#include "platform/core/win32/WindowsApi.h"

namespace {

// A folder's plain path is cut 12 short of MAX_PATH (room for an 8.3 name), a file's at it.
constexpr std::size_t kLongestPlainPath = MAX_PATH - 12;

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// "\\?\" and "\\.\" paths are the system's own already.
bool IsDevicePath(const std::wstring& path) {
    return path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
           (path[2] == L'?' || path[2] == L'.') && IsSeparator(path[3]);
}

// The extended form reaches the file system as it is, past MAX_PATH: so it must be full, with
// backslashes and nothing for the system to resolve.
std::wstring Extended(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = size ? GetFullPathNameW(path.c_str(), size, full.data(), nullptr) : 0;
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

} // namespace

std::wstring WidePath(const std::string& path) {
    const int length = static_cast<int>(path.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, path.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, path.data(), length, wide.data(), size);
    if (wide.size() < kLongestPlainPath || IsDevicePath(wide))
        return wide;
    return Extended(wide);
}

std::string Utf8Path(const std::wstring& path) {
    const int length = static_cast<int>(path.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, path.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, path.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}
