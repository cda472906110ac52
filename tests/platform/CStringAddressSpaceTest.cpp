#include "platform/core/CString.h"

#include "platform/core/Exceptions.h"
#include "tests/support/AddressSpace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Not built with the sanitizers, whose shadow memory takes no cap on the address space.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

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
