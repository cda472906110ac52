#include "platform/files/ExecutablePath.h"

#include <gtest/gtest.h>

namespace {

TEST(ExecutablePath, ComesFromTheSystem) {
    EXPECT_TRUE(GetExecutablePath().View().ends_with("/test_platform_files"));
}

TEST(ExecutablePath, DirectoryPartKeepsItsSlash) {
    EXPECT_EQ(GetDirectoryPart("/opt/pironea/pironea").View(), "/opt/pironea/");
    EXPECT_EQ(GetDirectoryPart("/pironea").View(), "/");
    EXPECT_EQ(GetDirectoryPart("pironea").View(), "");
}

} // namespace
