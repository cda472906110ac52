/*
 * Checks FindFrontEdit, which tells whether a new text is the old one with whole lines put in
 * front and others taken off the end. A found edit holds two lengths: how much of the new text's
 * front is inserted, and how much of the old text's front is kept. Any other change gives no edit.
 */
#include "platform/gui/FrontEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct Case {
    // What is printed when the case fails.
    const char* what;
    std::string_view old, now;
    std::optional<FrontEdit> edit;
};

// For "b, c" becoming "a, b", the new line and its CR LF make 3 characters inserted, and "b" with
// its CR LF makes 3 kept. An edit must keep something, so a change from or to an empty text has
// none.
TEST(FrontEdit, FindsLinesPutInFrontAndTakenOffTheEnd) {
    const Case cases[] = {
        {"a line in front", "b\r\nc\r\n", "a\r\nb\r\nc\r\n", FrontEdit{3, 6}},
        {"a line in front, the last off", "b\r\nc\r\n", "a\r\nb\r\n", FrontEdit{3, 3}},
        {"two in front, two off", "c\r\nd\r\ne\r\n", "a\r\nb\r\nc\r\n", FrontEdit{6, 3}},
        {"the same text", "a\r\nb\r\n", "a\r\nb\r\n", FrontEdit{0, 6}},
        {"lines off only", "a\r\nb\r\n", "a\r\n", FrontEdit{0, 3}},
        {"a last line without its end", "b\r\nc", "a\r\nb\r\nc", FrontEdit{3, 4}},
        {"its unended last line off", "b\r\nc", "a\r\nb\r\n", FrontEdit{3, 3}},
        {"a line in front of one", "b", "a\r\nb", FrontEdit{3, 1}},
        {"a changed line", "b\r\nc\r\n", "a\r\nb\r\nx\r\n", std::nullopt},
        {"a line in the middle", "a\r\nc\r\n", "a\r\nb\r\nc\r\n", std::nullopt},
        {"a line cut short", "b\r\ncd\r\n", "a\r\nb\r\nc", std::nullopt},
        {"text in front without a line end", "b\r\n", "ab\r\n", std::nullopt},
        {"nothing kept", "a\r\n", "b\r\n", std::nullopt},
        {"from empty", "", "a\r\n", std::nullopt},
        {"to empty", "a\r\n", "", std::nullopt},
        {"a lone LF in front", "b\r\n", "x\na\r\nb\r\n", std::nullopt},
        {"a lone CR taken off", "b\r\nc\rd\r\n", "a\r\nb\r\n", std::nullopt},
        {"a lone LF in what stays", "b\nc\r\n", "a\r\nb\nc\r\n", FrontEdit{3, 5}},
    };
    for (const Case& c : cases) {
        const std::optional<FrontEdit> edit = FindFrontEdit(c.old, c.now);
        // A mismatch ends the test here, before either optional is read without a value.
        ASSERT_EQ(edit.has_value(), c.edit.has_value()) << c.what;
        if (!edit)
            continue;
        EXPECT_EQ(edit->inserted, c.edit->inserted) << c.what;
        EXPECT_EQ(edit->kept, c.edit->kept) << c.what;
        // The rule behind both lengths: the inserted front of the new text followed by the kept
        // front of the old one must give the new text exactly.
        EXPECT_EQ(std::string(c.now.substr(0, edit->inserted)) +
                      std::string(c.old.substr(0, edit->kept)),
                  c.now)
            << c.what;
    }
}

TEST(FrontEdit, WorksOnWideText) {
    const std::optional<FrontEdit> edit =
        FindFrontEdit(std::wstring_view(L"\u30bd\r\n"), std::wstring_view(L"\u8868\r\n\u30bd\r\n"));
    ASSERT_TRUE(edit);
    // Lengths count characters, not bytes: one kana or kanji with CR and LF is 3.
    EXPECT_EQ(edit->inserted, 3u);
    EXPECT_EQ(edit->kept, 3u);
}

} // namespace
