#include "WideNames.h"

#include "platform/files/ExecutablePath.h"
#include "platform/files/FileSystem.h"
#include "platform/files/PrivateProfile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

// A folder named in Japanese and Korean, which no ANSI code page holds both of (Wine's here is
// 1252): the layer's paths are UTF-8, and every file lands under its exact name there.
namespace {

TEST(WidePaths, BothFilesLiveInAFolderNamedOutsideTheCodePage) {
    TempDir dir;
    const std::string folder = dir.Path("ピロネア 피로네아") + "\\";
    const std::wstring wideFolder = WideNames::FromAscii(dir.Root()) + L"\\ピロネア 피로네아\\";
    ASSERT_TRUE(WideNames::MakeFolder(wideFolder));
    const std::string log = folder + "iplogfile.txt";
    const std::string settings = folder + "appini.ini";
    EXPECT_EQ(GetDirectoryPart(CString(log)).View(), folder);

    EXPECT_FALSE(FileExists(settings.c_str()));
    EXPECT_TRUE(CanWriteFile(settings.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("FRAME", "FIRSTHIDEWINDOW", "1", settings.c_str()));
    EXPECT_TRUE(FileExists(settings.c_str()));
    EXPECT_EQ(GetPrivateProfileIntA("FRAME", "FIRSTHIDEWINDOW", 0, settings.c_str()), 1u);

    ASSERT_TRUE(ReplaceFileContent(log.c_str(), "line\r\n"));
    std::string bytes;
    EXPECT_EQ(ReadFileBytes(log.c_str(), bytes, SIZE_MAX), 0);
    EXPECT_EQ(bytes, "line\r\n");
    EXPECT_TRUE(KeepNumberedCopy(log.c_str()));

    for (const wchar_t* name : {L"appini.ini", L"iplogfile.txt", L"iplogfile.txt.1"})
        EXPECT_TRUE(WideNames::Exists(wideFolder + name)) << EntryCount(dir.Root());
    EXPECT_EQ(EntryCount(dir.Root()), 1u);
}

} // namespace
