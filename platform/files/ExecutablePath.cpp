/*
 * Turns a UTF-8 path into CP932 for display, one character at a time, so that one that cannot be
 * converted costs only itself.
 */
#include "platform/files/ExecutablePath.h"

#include "platform/core/Cp932.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Bytes of the UTF-8 character that `lead` begins; 1 for a byte that begins none.
std::size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    return lead >= 0xC2 ? 2 : 1;
}

} // namespace

CString GetDisplayPath(const CString& path) {
    std::string shown;
    std::string_view rest = path.View();
    while (!rest.empty()) {
        // A sequence cut short by the end of the path takes just the bytes left.
        const std::size_t length =
            std::min(CharacterLength(static_cast<unsigned char>(rest[0])), rest.size());
        const std::optional<std::string> character = Cp932::FromUtf8(rest.substr(0, length));
        // One '?' stands for the whole step, so a three-byte Hangul character shows as a single
        // mark.
        shown += character && !character->empty() ? *character : "?";
        rest.remove_prefix(length);
    }
    return CString(shown);
}
