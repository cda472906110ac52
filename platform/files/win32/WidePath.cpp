#include "platform/files/win32/WidePath.h"

#include "platform/core/win32/WindowsApi.h"

std::wstring WidePath(const std::string& path) {
    const int length = static_cast<int>(path.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, path.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, path.data(), length, wide.data(), size);
    return wide;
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
