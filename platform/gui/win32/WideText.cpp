/*
 * Converts in two calls each way: the first measures, the second fills a string of just that size.
 * Empty input returns early, since the system's calls fail for a length of 0, and a failed
 * measurement gives an empty string.
 */
#include "platform/gui/win32/WideText.h"

#include "platform/core/win32/WindowsApi.h"

#include <algorithm>

namespace {

constexpr UINT kCp932 = 932;

} // namespace

std::wstring WideText::FromCp932(std::string_view cp932) {
    if (cp932.empty())
        return {};
    const int length = static_cast<int>(cp932.size());
    const int size = MultiByteToWideChar(kCp932, 0, cp932.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    if (size > 0)
        MultiByteToWideChar(kCp932, 0, cp932.data(), length, wide.data(), size);
    return wide;
}

std::string WideText::ToCp932(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int length = static_cast<int>(wide.size());
    // Without this flag a character missing from CP932 could turn into a similar-looking one
    // instead of the "?".
    const int size = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr,
                                         0, "?", nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
    if (size > 0)
        WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), length, bytes.data(), size,
                            "?", nullptr);
    return bytes;
}
