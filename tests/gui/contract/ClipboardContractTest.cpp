#include "platform/gui/Clipboard.h"
#include "tests/gui/contract/ContractDesktop.h"
#include "tests/support/CannotRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// What every backend's clipboard promises, run against each: the program hands it CP932 bytes
// in global memory as CF_TEXT, and other programs paste the same characters.
namespace {

HGLOBAL TextBlock(const std::string& cp932) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, cp932.size() + 1);
    if (!block)
        return nullptr;
    std::memcpy(GlobalLock(block), cp932.c_str(), cp932.size() + 1);
    GlobalUnlock(block);
    return block;
}

class ClipboardContract : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ContractDesktop::Ready())
            CANNOT_RUN_HERE("needs a display");
    }
};

TEST_F(ClipboardContract, Cp932TextPastesAsTheSameCharacters) {
    ASSERT_TRUE(OpenClipboard());
    EXPECT_FALSE(OpenClipboard()) << "open already";
    EXPECT_TRUE(EmptyClipboard());
    // "取得失敗(異常)ソ～ｱ": ソ ends in the byte of a backslash, ～ is code page 932's full-width
    // tilde (not plain Shift_JIS's wave dash), ｱ a half-width katakana.
    HGLOBAL block =
        TextBlock("\x8E\xE6\x93\xBE\x8E\xB8\x94\x73(\x88\xD9\x8F\xED)\x83\x5C\x81\x60\xB1");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(ContractDesktop::PastedText(), "取得失敗(異常)ソ～ｱ");
}

TEST_F(ClipboardContract, NothingIsPlacedUnlessItIsOpen) {
    ContractDesktop::CopyText("kept");
    HGLOBAL block = TextBlock("203.0.113.7");
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(ContractDesktop::PastedText(), "kept");
    GlobalFree(block); // still the caller's
}

TEST_F(ClipboardContract, BlocksComeZeroedAndNoneStaysLocked) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(block, nullptr);
    auto* bytes = static_cast<const char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, 16), std::string(16, '\0'));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), nullptr);
}

} // namespace
