/*
 * Checks how FindLabel pairs a dialog field with the static text that names it, going by position
 * and not by list order. The first tests build small templates around one fixed field, and the
 * last reads the main window's real template. FindLabel takes the items and the index of a
 * control, and its answer is an index into the same items or nothing.
 */
#include "platform/gui/Resources.h"
#include "platform/gui/WindowStyles.h"
#include "platform/gui/DialogLabels.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
constexpr DialogItem kField{10, ControlClass::Edit, "", kShown | WS_TABSTOP, 50, 20, 100, 14};

// These texts share the id -1, so the tests tell them apart by their index in the list.
DialogItem Static(short x, short y, short cx, short cy, DWORD style = kShown) {
    return {-1, ControlClass::Static, "label", style, x, y, cx, cy};
}

// The label found for the field, placed last in the template after the given items.
std::optional<std::size_t> LabelOfField(std::vector<DialogItem> items) {
    items.push_back(kField);
    return FindLabel(items, items.size() - 1);
}

// The field covers x 50 to 150 and y 20 to 34. A text at y 4 ends at 12, 8 units above the field,
// and still counts; one at y 3 leaves 9 units and does not. On the left, the text ending at x 41
// is 9 units away and is refused too.
TEST(DialogLabels, AStaticTextRightAboveOrLeftOfAFieldLabelsIt) {
    const struct {
        const char* placement;
        DialogItem label;
        bool labels;
    } cases[] = {
        {"above, flush", Static(50, 10, 40, 8), true},
        {"above, a line's gap", Static(50, 4, 40, 8), true},
        {"above, further", Static(50, 3, 40, 8), false},
        {"above, beside the field", Static(160, 10, 40, 8), false},
        {"left, on its row", Static(10, 22, 36, 8), true},
        {"left, further", Static(0, 22, 41, 8), false},
        {"left, above its row", Static(10, 8, 36, 8), false},
        {"below", Static(50, 36, 40, 8), false},
        {"overlapping it", Static(50, 15, 40, 8), false},
        {"hidden", Static(50, 10, 40, 8, WS_CHILD), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelOfField({c.label}).has_value(), c.labels) << c.placement;
}

TEST(DialogLabels, TheNearerTextWinsWhereverTheTemplateListsIt) {
    // Both texts would qualify alone. The first ends 8 units above the field, the second at x 48,
    // only 2 units to its left, so index 2 wins although it comes last.
    std::vector<DialogItem> items{Static(50, 4, 40, 8), kField, Static(10, 22, 38, 8)};
    EXPECT_EQ(FindLabel(items, 1), 2u);
}

TEST(DialogLabels, ControlsWithTextsOfTheirOwnHaveNone) {
    const DialogItem button{1, ControlClass::Button, "OK", kShown | WS_TABSTOP, 50, 20, 50, 14};
    const std::vector<DialogItem> items{Static(50, 10, 40, 8), button};
    // The text above the button stands where it would label a field, so the refusal comes from the
    // button's class. Index 0 asks the same of the static text itself.
    EXPECT_FALSE(FindLabel(items, 1));
    EXPECT_FALSE(FindLabel(items, 0));
}

// Its template lists each label after its field; the labels stand above them.
TEST(DialogLabels, TheMainWindowsFieldsHaveTheLabelsAboveThem) {
    const std::span<const DialogItem> items = FindDialogTemplate(IDD_CHECKER)->items;
    const auto indexOf = [&](int id) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].id == id)
                return i;
        }
        return items.size();
    };
    EXPECT_EQ(FindLabel(items, indexOf(IDC_EDIT_HISTORY)), indexOf(IDC_EDIT_HISTORY) + 1);
    EXPECT_EQ(FindLabel(items, indexOf(IDC_EDIT_SOURCE)), indexOf(IDC_EDIT_SOURCE) + 1);
}

} // namespace
