#include "platform/files/ExecutablePath.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

// The whole-file operations on Windows' own calls: what the Linux suites check through tmpfs,
// other users and POSIX links, here through read-only attributes, hard links and processes.
namespace {

class WindowsFiles : public ::testing::Test {
protected:
    void TearDown() override { FileFault::Disarm(); }

    bool Save(std::string_view bytes) const { return ReplaceFileContent(m_file.c_str(), bytes); }
    std::string Copy(int number) const { return m_file + "." + std::to_string(number); }
    DWORD Links() const {
        HANDLE file = CreateFileA(m_file.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        BY_HANDLE_FILE_INFORMATION information{};
        GetFileInformationByHandle(file, &information);
        CloseHandle(file);
        return information.nNumberOfLinks;
    }

    TempDir m_dir;
    std::string m_file = m_dir.Path("iplogfile.txt");
};

TEST_F(WindowsFiles, SaveCreatesAndReplacesWithoutRemnants) {
    ASSERT_TRUE(Save("first\r\n"));
    ASSERT_TRUE(Save("second\r\n"));
    EXPECT_EQ(ReadBytes(m_file), "second\r\n");
    EXPECT_EQ(EntryCount(m_dir.Root()), 1u);
}

TEST_F(WindowsFiles, ReadOnlyFileAndFolderAreNotReplaced) {
    WriteBytes(m_file, "old");
    SetFileAttributesA(m_file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Save("new"));
    SetFileAttributesA(m_file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(m_file), "old");
    EXPECT_FALSE(ReplaceFileContent(m_dir.Root().c_str(), "new"));
}

// A rename would leave the other name with the old content.
TEST_F(WindowsFiles, HardLinkedFileIsWrittenInPlace) {
    WriteBytes(m_file, "a longer old content");
    const std::string other = m_dir.Path("other.txt");
    ASSERT_TRUE(CreateHardLinkA(other.c_str(), m_file.c_str(), nullptr));
    ASSERT_TRUE(Save("new"));
    EXPECT_EQ(ReadBytes(other), "new");
    EXPECT_EQ(Links(), 2u);
}

TEST_F(WindowsFiles, WriteFailingPartWayKeepsOldContent) {
    WriteBytes(m_file, "old content");
    FileFault::FailWritesAfter(3);
    EXPECT_FALSE(Save("new content"));
    FileFault::Disarm();
    EXPECT_EQ(ReadBytes(m_file), "old content");
    EXPECT_EQ(EntryCount(m_dir.Root()), 1u);
}

// A scanner, the indexer or a sync client holding the log for a moment, without letting it be
// removed: the save waits for it.
TEST_F(WindowsFiles, TargetHeldWithoutDeleteSharingIsReplacedOnceReleased) {
    WriteBytes(m_file, "old");
    HANDLE holder = CreateFileA(m_file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::thread release([holder] {
        Sleep(200);
        CloseHandle(holder);
    });
    const bool saved = Save("new");
    release.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadBytes(m_file), "new");
    EXPECT_EQ(EntryCount(m_dir.Root()), 1u);
}

TEST_F(WindowsFiles, TargetHeldThroughoutFailsWithTheOldContentWhole) {
    WriteBytes(m_file, "old");
    HANDLE holder = CreateFileA(m_file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Save("new"));
    CloseHandle(holder);
    EXPECT_EQ(ReadBytes(m_file), "old");
    EXPECT_EQ(EntryCount(m_dir.Root()), 1u);
}

// Process ids are multiples of four on Windows: 3 never names a living process.
TEST_F(WindowsFiles, StaleTemporariesGoAndLivingOnesStay) {
    WriteBytes(m_file, "log");
    const std::string stale = m_file + ".3.tmp";
    const std::string living = m_file + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    WriteBytes(stale, "x");
    WriteBytes(living, "x");
    RemoveStaleTemporaries(m_file.c_str());
    EXPECT_FALSE(FileExists(stale.c_str()));
    EXPECT_TRUE(FileExists(living.c_str()));
}

TEST_F(WindowsFiles, NumberedCopyTakesTheFirstFreeNameAndNoOther) {
    WriteBytes(m_file, "log");
    WriteBytes(Copy(1), "older copy");
    CreateDirectoryA(Copy(2).c_str(), nullptr);
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_EQ(ReadBytes(Copy(1)), "older copy");
    EXPECT_EQ(ReadBytes(Copy(3)), "log");
    FileFault::FailWritesAfter(1);
    EXPECT_FALSE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_FALSE(FileExists(Copy(4).c_str()));
}

TEST(WindowsPaths, ExecutablePathComesFromTheModule) {
    EXPECT_TRUE(GetExecutablePath().View().ends_with("\\test_platform_files.exe"));
}

TEST(WindowsPaths, DirectoryPartTakesEitherSeparator) {
    EXPECT_EQ(GetDirectoryPart("C:\\pironea\\pironea.exe").View(), "C:\\pironea\\");
    EXPECT_EQ(GetDirectoryPart("C:\\pironea.exe").View(), "C:\\");
    EXPECT_EQ(GetDirectoryPart("Z:/opt/pironea.exe").View(), "Z:/opt/");
    EXPECT_EQ(GetDirectoryPart("pironea.exe").View(), "");
}

} // namespace
