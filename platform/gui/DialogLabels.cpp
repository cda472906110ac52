#include "platform/gui/DialogLabels.h"

#include "platform/gui/WindowStyles.h"

namespace {

// Dialog units between a label and its field: about one line of the template's font.
constexpr int kMaxGap = 8;

bool Overlap(int start, int length, int otherStart, int otherLength) {
    return start < otherStart + otherLength && otherStart < start + length;
}

// How far the static text ends before the control, right above it or right to its left; none
// when it stands elsewhere.
std::optional<int> GapBefore(const DialogItem& label, const DialogItem& control) {
    const int above = control.y - (label.y + label.cy);
    if (above >= 0 && above <= kMaxGap && Overlap(label.x, label.cx, control.x, control.cx))
        return above;
    const int left = control.x - (label.x + label.cx);
    if (left >= 0 && left <= kMaxGap && Overlap(label.y, label.cy, control.y, control.cy))
        return left;
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> FindLabel(std::span<const DialogItem> items, std::size_t control) {
    if (items[control].kind != ControlClass::Edit)
        return std::nullopt;
    std::optional<std::size_t> found;
    int nearest = kMaxGap + 1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DialogItem& item = items[i];
        if (item.kind != ControlClass::Static || !(item.style & WS_VISIBLE))
            continue;
        const std::optional<int> gap = GapBefore(item, items[control]);
        if (gap && *gap < nearest) {
            nearest = *gap;
            found = i;
        }
    }
    return found;
}
