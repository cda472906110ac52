#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

// CI sets CI=true, as the end-to-end harness reads it.
inline bool IsUnderCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

// The machine cannot host the test (no superuser, no mount or network namespaces, no display):
// it is skipped, but fails under CI, where every test must run.
#define CANNOT_RUN_HERE(reason)                                                                    \
    do {                                                                                           \
        if (IsUnderCi())                                                                           \
            FAIL() << (reason);                                                                    \
        GTEST_SKIP() << (reason);                                                                  \
    } while (false)
