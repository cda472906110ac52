#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// A multi-line control's new text that is its old one with lines put in front and/or lines
// taken off the end, as a history grows at its top and is cut at its cap. The control applies
// that edit instead of rebuilding its whole content. Lines end in CR LF; a lone CR or LF in
// the lines put in or taken off makes it no such edit, so that each backend can count the
// lines taken off by their length.
struct FrontEdit {
    std::size_t inserted; // the new text's first characters, put in front
    std::size_t kept;     // the old text's first characters, which stay; the rest goes
};

namespace FrontEditRule {

template <typename Char> bool EndsLine(std::basic_string_view<Char> text, std::size_t at) {
    return at >= 2 && text[at - 2] == Char('\r') && text[at - 1] == Char('\n');
}

template <typename Char> bool OnlyWholeLineEnds(std::basic_string_view<Char> part) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i] == Char('\r') && i + 1 < part.size() && part[i + 1] == Char('\n'))
            ++i;
        else if (part[i] == Char('\r') || part[i] == Char('\n'))
            return false;
    }
    return true;
}

} // namespace FrontEditRule

// None when the new text is not such an edit of the old, or keeps nothing of it.
template <typename Char>
std::optional<FrontEdit> FindFrontEdit(std::basic_string_view<Char> old,
                                       std::basic_string_view<Char> now) {
    using FrontEditRule::EndsLine, FrontEditRule::OnlyWholeLineEnds;
    constexpr Char kLineEnd[] = {Char('\r'), Char('\n')};
    // The fewest lines in front first: a history grows by one line at a time.
    std::size_t inserted = 0;
    while (inserted < now.size()) {
        const std::size_t kept = now.size() - inserted;
        if (kept <= old.size() && (kept == old.size() || EndsLine(old, kept)) &&
            now.substr(inserted) == old.substr(0, kept) &&
            OnlyWholeLineEnds(now.substr(0, inserted)) && OnlyWholeLineEnds(old.substr(kept)))
            return FrontEdit{inserted, kept};
        const std::size_t lineEnd = now.find(std::basic_string_view<Char>(kLineEnd, 2), inserted);
        if (lineEnd == std::basic_string_view<Char>::npos)
            break;
        inserted = lineEnd + 2;
    }
    return std::nullopt;
}
