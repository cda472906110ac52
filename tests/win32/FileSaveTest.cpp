#include "platform/files/ExecutablePath.h"
#include "tests/support/seams/FileFault.h"
#include "platform/files/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tests/win32/SaveCallFaults.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// The whole-file operations on Windows' own calls: what the Linux suites check through tmpfs,
// other users and POSIX links, here through read-only attributes, hard links and processes.
namespace {

// A file's DACL as the system holds it, in the security descriptors' string form.
std::string DaclOf(const std::string& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return "unreadable";
    char* text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1,
                                                         DACL_SECURITY_INFORMATION, &text, nullptr);
    std::string dacl = text ? text : "unreadable";
    LocalFree(text);
    LocalFree(descriptor);
    return dacl;
}

bool SetDacl(const std::string& path, const std::string& dacl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(dacl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return false;
    const bool set = SetFileSecurityA(
        path.c_str(), DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
    return set;
}

std::string UserSid() {
    HANDLE token;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    unsigned char user[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)];
    DWORD size = sizeof user;
    GetTokenInformation(token, TokenUser, user, size, &size);
    CloseHandle(token);
    char* text = nullptr;
    ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &text);
    std::string sid = text ? text : "";
    LocalFree(text);
    return sid;
}

class WindowsFiles : public ::testing::Test {
protected:
    void TearDown() override {
        FileFault::Disarm();
        SaveCallFaults::Disarm();
    }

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

// A save's file for `target` at a stage, by its tail: ".tmp" being written, ".new" whole,
// ".old" the log set aside.
std::string SaveName(const std::string& target, char digit, const char* tail = ".tmp") {
    return target + "." + std::string(32, digit) + tail;
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void SetWritten(const std::string& path, ULONGLONG time) {
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    const FILETIME written{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
}

// Only the program's own form goes, and a temporary only once nothing holds it: a user's file
// that looks alike stays. A temporary is never the log, so it goes while the log is absent.
TEST_F(WindowsFiles, OnlyAbandonedTemporariesGo) {
    const std::string abandoned = SaveName(m_file, 'a');
    const std::string written = SaveName(m_file, 'b');
    const std::vector<std::string> alike = {m_file + ".3.tmp",
                                            m_file + "." + std::to_string(GetCurrentProcessId()) +
                                                ".tmp",
                                            SaveName(m_file, 'E'),
                                            SaveName(m_file, 'c') + ".old",
                                            SaveName(m_file, 'E', ".new"),
                                            m_file + "." + std::string(31, 'd') + ".new",
                                            SaveName(m_file, 'f', ".new.txt")};
    for (const std::string& name : alike)
        WriteBytes(name, "user's");
    WriteBytes(abandoned, "x");
    WriteBytes(written, "x");
    // A writer shares its file with nobody who would delete it.
    HANDLE writer = CreateFileA(written.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    RemoveStaleTemporaries(m_file.c_str());
    CloseHandle(writer);
    EXPECT_FALSE(FileExists(abandoned.c_str()));
    EXPECT_TRUE(FileExists(written.c_str()));
    EXPECT_FALSE(FileExists(m_file.c_str()));
    for (const std::string& name : alike)
        EXPECT_EQ(ReadBytes(name), "user's") << name;
}

// The log absent: the newest whole new content takes its name, else the log set aside, else
// what an older build kept; a file cut off part-way never does, nor a folder or another file's
// second name. Once the log is there, the rest of the saves' files go.
TEST_F(WindowsFiles, StartBringsBackTheNewestWholeContentWhenTheLogIsAbsent) {
    const std::string user = m_dir.Path("user.txt");
    struct Layout {
        const char* name;
        std::vector<std::pair<std::string, const char*>> files; // name, content ("" a folder)
        const char* log;                                        // brought back; null: none
        std::vector<std::string> left;
    };
    const std::string older = SaveName(m_file, '1', ".new");
    const std::string newer = SaveName(m_file, '2', ".new");
    const std::string setAside = SaveName(m_file, '3', ".old");
    const std::string cut = SaveName(m_file, '4');
    const Layout layouts[] = {
        {"two whole contents",
         {{older, "older"}, {newer, "newer"}, {setAside, "set aside"}, {cut, "cu"}},
         "newer",
         {"iplogfile.txt"}},
        {"only the log set aside",
         {{setAside, "set aside"}, {cut, "cu"}},
         "set aside",
         {"iplogfile.txt"}},
        {"only a cut temporary", {{cut, "cu"}}, nullptr, {}},
        {"a folder and a second name",
         {{older, ""}, {newer, "link"}},
         nullptr,
         {older.substr(m_dir.Root().size() + 1), newer.substr(m_dir.Root().size() + 1),
          "user.txt"}},
        // What an older build kept for the next start is never put over a log that exists.
        {"an older build's content beside the log",
         {{m_file, "current"}, {m_file + ".redo", "older"}},
         "current",
         {"iplogfile.txt", "iplogfile.txt.redo"}},
        {"an older build's content alone",
         {{m_file + ".redo", "older"}},
         "older",
         {"iplogfile.txt"}},
        {"a folder of that name", {{m_file + ".redo", ""}}, nullptr, {"iplogfile.txt.redo"}},
    };
    for (const Layout& layout : layouts) {
        for (const std::string& name : Entries(m_dir.Root()))
            std::filesystem::remove_all(m_dir.Path(name));
        ULONGLONG written = 133'000'000'000'000'000ULL;
        for (const auto& [name, content] : layout.files) {
            if (std::string_view(content).empty())
                ASSERT_TRUE(CreateDirectoryA(name.c_str(), nullptr));
            else if (std::string_view(content) == "link") {
                WriteBytes(user, "user's");
                ASSERT_TRUE(CreateHardLinkA(name.c_str(), user.c_str(), nullptr));
            } else {
                WriteBytes(name, content);
                SetWritten(name, written += 10'000'000);
            }
        }
        RemoveStaleTemporaries(m_file.c_str());
        if (layout.log)
            EXPECT_EQ(ReadBytes(m_file), layout.log) << layout.name;
        else
            EXPECT_FALSE(FileExists(m_file.c_str())) << layout.name;
        std::vector<std::string> left = layout.left;
        std::sort(left.begin(), left.end());
        EXPECT_EQ(Entries(m_dir.Root()), left) << layout.name;
    }
}

// Another copy of the program starting while the save writes its temporary file.
TEST_F(WindowsFiles, SavesTemporaryOutlivesAStartUpWhileItIsWritten) {
    WriteBytes(m_file, "old");
    // The calls of this save: the log's query, the temporary's creation, then its flush.
    SaveCallFaults::Arm(m_file, 3, SaveCallFaults::kStartUpRuns, false);
    EXPECT_TRUE(Save("new"));
    SaveCallFaults::Disarm();
    EXPECT_EQ(ReadBytes(m_file), "new");
    EXPECT_EQ(Entries(m_dir.Root()), std::vector<std::string>{"iplogfile.txt"});
}

// The system removed the log, or set it aside, and the new content cannot take the log's name:
// that content, whole, is brought back at the next start, which removes the rest.
TEST_F(WindowsFiles, StrandedNewContentIsBroughtBackAtTheNextStart) {
    for (const DWORD error :
         {DWORD{SaveCallFaults::kReplacedRemoved}, DWORD{ERROR_UNABLE_TO_MOVE_REPLACEMENT_2}}) {
        WriteBytes(m_file, "old");
        // The log's query, the temporary's creation, its flush, its move to the whole name,
        // then the replacement.
        SaveCallFaults::Arm(m_file, 5, error, false);
        SaveCallFaults::FailEvery(SaveCallFaults::Call::kMove, ERROR_ACCESS_DENIED, m_file);
        EXPECT_FALSE(Save("new"));
        SaveCallFaults::Disarm();
        EXPECT_FALSE(FileExists(m_file.c_str()));
        RemoveStaleTemporaries(m_file.c_str());
        EXPECT_EQ(ReadBytes(m_file), "new") << error;
        EXPECT_EQ(Entries(m_dir.Root()), std::vector<std::string>{"iplogfile.txt"});
    }
}

TEST_F(WindowsFiles, NumberedCopyTakesTheFirstFreeNameAndNoOther) {
    WriteBytes(m_file, "log");
    WriteBytes(Copy(1), "older copy");
    CreateDirectoryA(Copy(2).c_str(), nullptr);
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_EQ(ReadBytes(Copy(1)), "older copy");
    EXPECT_EQ(ReadBytes(Copy(3)), "log");
    WriteBytes(m_file, "changed log");
    FileFault::FailWritesAfter(1);
    EXPECT_FALSE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_FALSE(FileExists(Copy(4).c_str()));
}

// A log that stays too long and cannot be replaced is kept at its first start, not again at
// every start after.
TEST_F(WindowsFiles, NumberedCopyOfTheSameBytesIsKeptOnce) {
    WriteBytes(m_file, "log");
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    WriteBytes(m_file, "changed log");
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_EQ(ReadBytes(Copy(1)), "log");
    EXPECT_EQ(ReadBytes(Copy(2)), "changed log");
    EXPECT_EQ(EntryCount(m_dir.Root()), 3u);
}

// A copy cut short whose process could not clean up, as at a crash, holds no number; the
// start after removes what is left of it.
TEST_F(WindowsFiles, NumberedCopyCutShortNeverTakesANumber) {
    WriteBytes(m_file, std::string(10000, 'l'));
    FileFault::FailWritesAfter(5000);
    SaveCallFaults::Arm(m_file, 0, 0, false);
    SaveCallFaults::FailEvery(SaveCallFaults::Call::kDelete, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(KeepNumberedCopy(m_file.c_str()));
    FileFault::Disarm();
    SaveCallFaults::Disarm();
    EXPECT_FALSE(FileExists(Copy(1).c_str()));
    RemoveStaleTemporaries(m_file.c_str());
    EXPECT_EQ(Entries(m_dir.Root()), std::vector<std::string>{"iplogfile.txt"});
}

// A log whose DACL is narrower than what its folder gives a new file gets a copy no wider.
// The copy's access is compared with the log's as the system holds it: Wine keeps only the
// Unix mode bits (read back as SYSTEM, the owner and Everyone), so there the second log reads
// back as the first; Windows keeps the extra entry.
TEST_F(WindowsFiles, NumberedCopyTakesTheLogsAccess) {
    WriteBytes(m_dir.Path("fresh"), "");
    const std::string folderGives = DaclOf(m_dir.Path("fresh"));
    const std::string onlyUser = "D:P(A;;FA;;;" + UserSid() + ")";
    const std::string andUsersRead = onlyUser + "(A;;FR;;;S-1-5-32-545)";
    int number = 0;
    for (const std::string& dacl : {onlyUser, andUsersRead}) {
        WriteBytes(m_file, dacl);
        ASSERT_TRUE(SetDacl(m_file, dacl));
        const std::string held = DaclOf(m_file);
        ASSERT_NE(held, folderGives);
        ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
        EXPECT_EQ(DaclOf(Copy(++number)), held) << dacl;
        EXPECT_EQ(ReadBytes(Copy(number)), dacl);
    }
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
