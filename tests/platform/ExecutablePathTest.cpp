#include "platform/files/ExecutablePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#ifndef _WIN32 // Windows' form is checked in tests/win32/FileSaveTest.cpp.
TEST(ExecutablePath, ComesFromTheSystem) {
    EXPECT_TRUE(GetExecutablePath().View().ends_with("/test_platform_files"));
}
#endif

TEST(ExecutablePath, DirectoryPartKeepsItsSlash) {
    EXPECT_EQ(GetDirectoryPart("/opt/pironea/pironea").View(), "/opt/pironea/");
    EXPECT_EQ(GetDirectoryPart("/pironea").View(), "/");
    EXPECT_EQ(GetDirectoryPart("pironea").View(), "");
}

// Paths are UTF-8 on both systems; the user reads them in CP932, where Hangul has no place.
TEST(ExecutablePath, DisplayPathIsCp932WithAQuestionMarkForWhatItLacks) {
    EXPECT_EQ(GetDisplayPath("/home/ピロネア/피로네아/\xFF/").View(),
              std::string("/home/\x83\x73\x83\x8D\x83\x6C\x83\x41/") + std::string(4, '?') + "/?/");
}

} // namespace
