#include "platform/core/Cp932.h"

#include "platform/core/win32/WindowsApi.h"

#include <string>

namespace {

constexpr UINT kCp932 = 932;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The conversions take int lengths; a text beyond that is converted in two calls.
constexpr std::size_t kMaxPiece = INT_MAX / 4;

// Empty when a byte is not CP932 (MB_ERR_INVALID_CHARS) or the text is empty.
std::wstring Widen(UINT codePage, std::string_view bytes) {
    const int length = static_cast<int>(bytes.size());
    const int size =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (size > 0)
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(),
                            size);
    return wide;
}

// Empty when a character has no form in `codePage`.
std::optional<std::string> Narrow(UINT codePage, std::wstring_view wide) {
    if (wide.empty())
        return std::string();
    const int length = static_cast<int>(wide.size());
    BOOL defaultUsed = FALSE;
    // CP_UTF8 takes neither the default character nor the flag that reports it.
    BOOL* const lossy = codePage == CP_UTF8 ? nullptr : &defaultUsed;
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int size =
        WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, lossy);
    if (size <= 0 || defaultUsed)
        return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), length, out.data(), size, nullptr, lossy);
    if (defaultUsed)
        return std::nullopt;
    return out;
}

// One CP932 character, or a byte that begins none, to UTF-8; the width taken goes to `taken`.
std::string CharacterToUtf8(std::string_view text, std::size_t& taken) {
    const bool pair = Cp932::IsLeadByte(static_cast<unsigned char>(text[0])) && text.size() > 1;
    taken = pair ? 2 : 1;
    const std::wstring wide = Widen(kCp932, text.substr(0, taken));
    if (wide.empty()) {
        taken = 1;
        return std::string(kReplacement);
    }
    return Narrow(CP_UTF8, wide).value_or(std::string(kReplacement));
}

// Whole text at once where every byte is CP932; character by character where one is not.
std::string PieceToUtf8(std::string_view cp932) {
    if (const std::wstring wide = Widen(kCp932, cp932); !wide.empty())
        return Narrow(CP_UTF8, wide).value_or(std::string());
    std::string out;
    while (!cp932.empty()) {
        std::size_t taken = 0;
        out += CharacterToUtf8(cp932, taken);
        cp932.remove_prefix(taken);
    }
    return out;
}

} // namespace

std::string Cp932::ToUtf8(std::string_view cp932) {
    std::string out;
    while (!cp932.empty()) {
        const std::size_t piece =
            cp932.size() > kMaxPiece ? BoundaryAtMost(cp932, kMaxPiece) : cp932.size();
        out += PieceToUtf8(cp932.substr(0, piece));
        cp932.remove_prefix(piece);
    }
    return out;
}

std::optional<std::string> Cp932::FromUtf8(std::string_view utf8) {
    if (utf8.size() > kMaxPiece)
        return std::nullopt;
    const std::wstring wide = Widen(CP_UTF8, utf8);
    if (wide.empty() && !utf8.empty())
        return std::nullopt;
    return Narrow(kCp932, wide);
}
