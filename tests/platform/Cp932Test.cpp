#include "platform/core/Cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp932, ConvertsBothWays) {
    const std::string cp932 = "\x8E\xE6\x93\xBE\x8E\xB8\x94\x73(\x88\xD9\x8F\xED)";
    EXPECT_EQ(Cp932::ToUtf8(cp932), "取得失敗(異常)");
    EXPECT_EQ(Cp932::FromUtf8("取得失敗(異常)"), cp932);
    // A trail byte with the value of a backslash stays part of its character.
    EXPECT_EQ(Cp932::ToUtf8("\x83\x5C"), "ソ");
}

TEST(Cp932, BytesThatAreNotCp932BecomeReplacementCharacters) {
    EXPECT_EQ(Cp932::ToUtf8("a\x81 b\x82"), "a\uFFFD b\uFFFD");
    EXPECT_EQ(Cp932::FromUtf8("\xF0\x9F\x98\x80"), std::nullopt);
}

// A full history is larger than one piece of the conversion: characters that straddle the
// pieces' ends, and a bad byte far in, come out as in a short text.
TEST(Cp932, LongTextsConvertWholeAcrossPieces) {
    std::string cp932;
    std::string utf8;
    for (int i = 0; i < 30000; ++i) {
        cp932 += i % 3 ? "\x83\x4F\x83\x8D" : "a\xB1"; // "グロ", "aｱ"
        utf8 += i % 3 ? "グロ" : "aｱ";
    }
    EXPECT_EQ(Cp932::ToUtf8(cp932), utf8);
    EXPECT_EQ(Cp932::FromUtf8(utf8), cp932);
    EXPECT_EQ(Cp932::ToUtf8(cp932 + "\x81 z"), utf8 + "\uFFFD z");
}

TEST(Cp932, BoundaryNeverSplitsACharacter) {
    const std::string text = "ab\x83\x41"
                             "c";
    EXPECT_EQ(Cp932::BoundaryAtMost(text, 3), 2u);
    EXPECT_EQ(Cp932::BoundaryAtMost(text, 4), 4u);
    EXPECT_EQ(Cp932::BoundaryAtMost(text, 99), 5u);
    EXPECT_EQ(Cp932::BoundaryAtMost("a\x83", 99), 1u);
}

} // namespace
