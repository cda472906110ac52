/*
 * Walks from the start in whole characters, since a byte alone does not show whether it is a trail
 * byte.
 */
#include "platform/core/Cp932.h"

std::size_t Cp932::BoundaryAtMost(std::string_view text, std::size_t limit) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t width = IsLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
        // With a pair at bytes 1 and 2, a limit of 2 gives 1.
        if (pos + width > limit || pos + width > text.size())
            break;
        pos += width;
    }
    return pos;
}
