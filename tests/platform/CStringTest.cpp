#include "platform/core/CString.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MemoryFault.h"

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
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

TEST(CString, ArmedMemoryFaultFailsEveryNonEmptyAllocation) {
    CString kept("kept");
    MemoryFault::Arm();
    EXPECT_THROW(CString("x"), CMemoryException);
    EXPECT_THROW(kept = "other", CMemoryException);
    EXPECT_THROW(kept.Format("%d", 1), CMemoryException);
    EXPECT_NO_THROW(CString(""));
    MemoryFault::Disarm();
    EXPECT_EQ(kept.View(), "kept");
}

TEST(CString, MemoryFaultCanFailOnlyTheNthAllocationFromNow) {
    CString kept("kept");
    const CString tail("+");
    MemoryFault::FailNthAllocation(3);
    EXPECT_NO_THROW(CString("first"));
    EXPECT_NO_THROW(CString(""));  // no allocation
    EXPECT_NO_THROW(kept += tail); // the second
    EXPECT_TRUE(MemoryFault::NthAllocationPending());
    EXPECT_THROW(kept.Format("%d", 3), CMemoryException);
    EXPECT_FALSE(MemoryFault::NthAllocationPending());
    EXPECT_NO_THROW(CString("fourth"));
    EXPECT_EQ(kept.View(), "kept+");
}

// The working copy is the one allocation of an upper-casing; when it cannot be had, the text
// stays as it was and the platform's out-of-memory exception says why.
TEST(CString, MakeUpperThatRunsOutOfMemoryThrowsAndLeavesTheText) {
    CString text("address: \x82\x81");
    MemoryFault::FailNthAllocation(1);
    EXPECT_THROW(text.MakeUpper(), CMemoryException);
    EXPECT_FALSE(MemoryFault::NthAllocationPending());
    EXPECT_EQ(text.View(), "address: \x82\x81");

    MemoryFault::FailNthAllocation(2);
    EXPECT_TRUE(text.MakeUpper());
    EXPECT_TRUE(MemoryFault::NthAllocationPending()); // one allocation only
    MemoryFault::Disarm();
    EXPECT_EQ(text.View(), "ADDRESS: \x82\x60");
}

// Not built with the sanitizers, whose shadow memory takes no cap on the address space.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Caps the process's address space at what it uses now plus `spare` bytes.
bool CapAddressSpace(std::size_t spare) {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    const bool read = statm && std::fscanf(statm, "%lu", &pages) == 1;
    if (statm)
        std::fclose(statm);
    const rlimit limit{pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE)) + spare,
                       RLIM_INFINITY};
    return read && setrlimit(RLIMIT_AS, &limit) == 0;
}

// The same without the seam: the system's allocator refuses the working copy of a 64 MB text,
// and std::bad_alloc leaves MakeUpper as the platform's exception.
TEST(CStringDeathTest, MakeUpperOutOfTheSystemsMemoryThrowsCMemoryException) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::size_t size = std::size_t{64} << 20;
            CString text(std::string(size, 'a'));
            if (!CapAddressSpace(16 << 20))
                std::_Exit(5);
            int code = 1;
            try {
                text.MakeUpper();
            } catch (const CMemoryException&) {
                code = text.GetLength() == static_cast<int>(size) && text.GetAt(0) == 'a' ? 0 : 3;
            } catch (const std::bad_alloc&) {
                code = 4;
            }
            std::_Exit(code);
        },
        testing::ExitedWithCode(0), "");
}
#endif

} // namespace
