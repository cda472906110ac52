/*
 * Checks that GlobalAlloc returns null while MemoryFault is armed and works again afterwards;
 * GlobalFree returns null on success.
 */
#include "tests/support/seams/MemoryFault.h"
#include "platform/gui/GlobalMemory.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalMemory, FailsWhenMemoryRunsOut) {
    MemoryFault::Arm();
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 16), nullptr);
    MemoryFault::Disarm();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

} // namespace
