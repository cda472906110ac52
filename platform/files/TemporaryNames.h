#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Temporary files beside a target, on both systems: `<target>.<32 hex digits>.tmp`, a random
// name that no other process makes, on this machine or on another sharing the folder. Each
// backend holds the file so while writing it that a start-up cannot take it for abandoned, and
// removes at start only abandoned files of exactly this form, never another file that merely
// looks alike, such as `<target>.<digits>.tmp`. A backend may give the same random digits
// other tails, for the later stages of one save.

inline constexpr std::size_t kTemporaryRandomBytes = 16;
inline constexpr std::string_view kTemporaryTail = ".tmp";

// The temporary name for `target` made of `random`.
std::string TemporaryName(const std::string& target,
                          const unsigned char (&random)[kTemporaryRandomBytes]);

// Whether `name` is a name made for `base` (a file name without its folder) ending in `tail`.
template <typename Char>
bool IsTemporaryName(std::basic_string_view<Char> name, std::basic_string_view<Char> base,
                     std::string_view tail = kTemporaryTail) {
    constexpr std::size_t kDigits = 2 * kTemporaryRandomBytes;
    if (name.size() != base.size() + 1 + kDigits + tail.size() || !name.starts_with(base) ||
        name[base.size()] != '.')
        return false;
    for (std::size_t i = 0; i < kDigits; ++i) {
        const Char c = name[base.size() + 1 + i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (name[name.size() - tail.size() + i] != static_cast<Char>(tail[i]))
            return false;
    return true;
}
