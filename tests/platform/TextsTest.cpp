#include "res/Texts.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The build compiles the UTF-8 text table into CP932 bytes.
TEST(Texts, AreCp932Bytes) {
    EXPECT_EQ(std::string_view(IDS_FAILED_PARSE), "\x8E\xE6\x93\xBE\x8E\xB8\x94\x73");
    EXPECT_EQ(
        std::string_view(IDS_HISTORY_LINE_FORMAT),
        "%s :\x83\x4F\x83\x8D\x81\x5B\x83\x6F\x83\x8B%s:\x83\x8D\x81\x5B\x83\x4A\x83\x8B%s\r\n");
}

} // namespace
