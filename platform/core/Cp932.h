#pragma once

#include <optional>
#include <string>
#include <string_view>

// The CP932 character structure and the conversion at the layer's edge.
namespace Cp932 {

// 0x81-0x9F and 0xE0-0xFC begin a two-byte character.
constexpr bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// 0x40-0x7E and 0x80-0xFC may follow a lead byte.
constexpr bool IsTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Length of the longest prefix of at most `limit` bytes that ends on a character boundary.
std::size_t BoundaryAtMost(std::string_view text, std::size_t limit);

// Bytes that are not CP932 become U+FFFD, so that any text can be shown.
std::string ToUtf8(std::string_view cp932);

// Empty when a character has no CP932 form.
std::optional<std::string> FromUtf8(std::string_view utf8);

} // namespace Cp932
