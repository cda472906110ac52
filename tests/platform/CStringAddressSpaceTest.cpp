#include "platform/core/CString.h"

#include "platform/core/Exceptions.h"

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

// Linux only: the address space is capped through the process's resource limits.
namespace {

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
