#include "platform/core/CString.h"

#include "platform/core/Exceptions.h"
#include "tests/support/seams/MemoryFault.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CString, FindStartsOnlyInsideTheTextAndAtCharacterBoundaries) {
    CString text("a\x83"
                 "Ab.A");
    struct {
        const char* pattern;
        int start;
        int expected;
    } cases[] = {
        {"A", 0, 5},   // the trail byte 'A' at 2 is skipped
        {"b", -1, -1}, // start before the text
        {"b", 7, -1},  // start past the end
        {"A", 6, -1},  // start equal to the length is allowed and finds nothing
        {".", 3, 4},   {".", 5, -1},
        {"b", 2, 3}, // a start inside a character still finds what follows
    };
    for (const auto& c : cases)
        EXPECT_EQ(text.Find(c.pattern, c.start), c.expected) << c.pattern << " from " << c.start;
}

TEST(CString, ReverseFindSkipsTrailBytes) {
    EXPECT_EQ(CString("a\nb\n").ReverseFind('\n'), 3);
    EXPECT_EQ(CString("\x83\x5C"
                      "x")
                  .ReverseFind('\\'),
              -1);
    EXPECT_EQ(CString("abc").ReverseFind('\n'), -1);
}

TEST(CString, MidClampsToTheText) {
    CString text("abcdef");
    EXPECT_EQ(text.Mid(2, 3).View(), "cde");
    EXPECT_EQ(text.Mid(-5, 2).View(), "ab");
    EXPECT_EQ(text.Mid(4, 99).View(), "ef");
    EXPECT_EQ(text.Mid(9, 2).View(), "");
    EXPECT_EQ(text.Left(-1).View(), "");
}

TEST(CString, FormatCopiesBytesUnchanged) {
    CString text;
    text.Format("%s|%d", "\x83\x5C\xFF\x81", -7);
    EXPECT_EQ(text.View(), "\x83\x5C\xFF\x81|-7");
    text.Format("%s", "");
    EXPECT_TRUE(text.IsEmpty());
}

// Texts of up to 15 bytes are kept inside the string and allocate nothing; these do not fit.
constexpr const char* kLongText = "a text too long to be kept in place";
constexpr const char* kOtherLongText = "another text too long to be kept in place";

TEST(CString, ArmedMemoryFaultFailsEveryTextThatAllocates) {
    CString kept("kept");
    MemoryFault::Arm();
    EXPECT_THROW(CString{kLongText}, CMemoryException);
    EXPECT_THROW(kept = kOtherLongText, CMemoryException);
    EXPECT_THROW(kept.Format("%s", kLongText), CMemoryException);
    EXPECT_NO_THROW(CString("short"));
    MemoryFault::Disarm();
    EXPECT_EQ(kept.View(), "kept");
}

TEST(CString, MemoryFaultCanFailOnlyTheNthAllocationFromNow) {
    CString kept(kLongText);
    const CString tail("+");
    MemoryFault::FailNthAllocation(3);
    EXPECT_NO_THROW(CString{kOtherLongText}); // the first
    EXPECT_NO_THROW(CString(""));             // no allocation
    EXPECT_NO_THROW(kept += tail);            // the second
    EXPECT_TRUE(MemoryFault::NthAllocationPending());
    EXPECT_THROW(kept.Format("%s", kOtherLongText), CMemoryException);
    EXPECT_FALSE(MemoryFault::NthAllocationPending());
    EXPECT_NO_THROW(CString{kOtherLongText});
    EXPECT_EQ(kept.View(), std::string(kLongText) + "+");
}

// The working copy is the one allocation of an upper-casing; when it cannot be had, the text
// stays as it was and the platform's out-of-memory exception says why.
TEST(CString, MakeUpperThatRunsOutOfMemoryThrowsAndLeavesTheText) {
    CString text("the address is: \x82\x81");
    MemoryFault::FailNthAllocation(1);
    EXPECT_THROW(text.MakeUpper(), CMemoryException);
    EXPECT_FALSE(MemoryFault::NthAllocationPending());
    EXPECT_EQ(text.View(), "the address is: \x82\x81");

    MemoryFault::FailNthAllocation(2);
    EXPECT_TRUE(text.MakeUpper());
    EXPECT_TRUE(MemoryFault::NthAllocationPending()); // one allocation only
    MemoryFault::Disarm();
    EXPECT_EQ(text.View(), "THE ADDRESS IS: \x82\x60");
}

} // namespace
