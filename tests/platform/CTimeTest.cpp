/*
 * Checks the text CTime::Format gives for a known instant in a time zone the test sets, and the
 * empty text it gives otherwise.
 */
#include "platform/files/CTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace {

TEST(Time, FormatsInLocalTime) {
    const char* saved = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string zone = saved ? saved : "";
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    EXPECT_EQ(CTime(0).Format("%Y/%m/%d %H:%M:%S").View(), "1970/01/01 09:00:00");
    if (saved)
        ::setenv("TZ", zone.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(Time, EmptyWhenTheTimeCannotBeFormed) {
    // With a 64-bit time_t the year of this instant overflows the int in struct tm.
    EXPECT_TRUE(CTime(std::numeric_limits<std::time_t>::max()).Format("%Y").IsEmpty());
    EXPECT_TRUE(CTime(0).Format("").IsEmpty());
}

} // namespace
