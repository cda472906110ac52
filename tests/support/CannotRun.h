#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// The machine cannot host the test (no superuser, no mount or network namespaces): it is
// skipped, but fails under CI, where every test must run.
#define CANNOT_RUN_HERE(reason)                                                                    \
    do {                                                                                           \
        if (std::getenv("CI"))                                                                     \
            FAIL() << (reason);                                                                    \
        GTEST_SKIP() << (reason);                                                                  \
    } while (false)
