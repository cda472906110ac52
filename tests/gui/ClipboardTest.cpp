/*
 * Checks that the clipboard takes changes only while it is open, that CP932 text reaches Qt's
 * clipboard as the same characters, and that GlobalAlloc returns null when memory runs out.
 */
#include "platform/core/MemoryFault.h"
#include "platform/gui/Clipboard.h"
#include "tests/gui/GuiTestApp.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Copies size() + 1 bytes to include the terminating null that ends CF_TEXT data. The caller owns
// the block until SetClipboardData accepts it.
HGLOBAL TextBlock(const std::string& cp932) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, cp932.size() + 1);
    std::memcpy(GlobalLock(block), cp932.c_str(), cp932.size() + 1);
    GlobalUnlock(block);
    return block;
}

TEST(Clipboard, Cp932TextPastesAsTheSameCharacters) {
    EnsureGuiApp();
    ASSERT_TRUE(OpenClipboard());
    EXPECT_FALSE(OpenClipboard()); // open already
    EXPECT_TRUE(EmptyClipboard());
    // The last character, ソ, is 83 5C in CP932: its second byte equals a backslash and must not be
    // taken for one.
    HGLOBAL block = TextBlock("\x8E\xE6\x93\xBE\x8E\xB8\x94\x73(\x88\xD9\x8F\xED)\x83\x5C");
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("取得失敗(異常)ソ"));
}

TEST(Clipboard, NothingIsPlacedUnlessItIsOpen) {
    EnsureGuiApp();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    HGLOBAL block = TextBlock("203.0.113.7");
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    GlobalFree(block); // still the caller's
}

TEST(GlobalMemory, FailsWhenMemoryRunsOut) {
    MemoryFault::Arm();
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 16), nullptr);
    MemoryFault::Disarm();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block)), 16), std::string(16, '\0'));
    EXPECT_EQ(GlobalFree(block), nullptr);
}

} // namespace
