#include "WideNames.h"

#include "platform/files/ExecutablePath.h"
#include "platform/files/FileSystem.h"
#include "platform/files/PrivateProfile.h"
#include "platform/files/win32/WidePath.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// Folders the plain ANSI path cannot name: the layer's paths are UTF-8, and every file lands
// under its exact name there.
namespace {

// Japanese and Korean, which no ANSI code page holds both of (Wine's here is 1252).
const std::string kForeignName = "ピロネア 피로네아";

// The folders `names`, one inside the other under a temporary folder, removed with their files
// (the temporary folder's own clean-up stops at MAX_PATH).
class Folders {
public:
    explicit Folders(const std::vector<std::string>& names) {
        std::string path = m_dir.Root();
        for (const std::string& name : names) {
            path += "\\" + name;
            EXPECT_TRUE(WideNames::MakeFolder(WidePath(path))) << path;
            m_made.push_back(path);
        }
    }
    ~Folders() {
        for (const std::string& name : m_files)
            WideNames::Remove(WidePath(Inner() + name));
        for (auto folder = m_made.rbegin(); folder != m_made.rend(); ++folder)
            WideNames::Remove(WidePath(*folder));
    }
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    // The innermost folder's path, with its separator.
    std::string Inner() const { return m_made.back() + "\\"; }
    // Its file `name`, removed with it.
    std::string File(const std::string& name) {
        m_files.push_back(name);
        return Inner() + name;
    }
    std::size_t EntriesAtTheTop() const { return EntryCount(m_dir.Root()); }

private:
    TempDir m_dir;
    std::vector<std::string> m_made;
    std::vector<std::string> m_files;
};

TEST(WidePaths, BothFilesLiveInAFolderNamedOutsideTheCodePage) {
    Folders folders({kForeignName});
    const std::string log = folders.File("iplogfile.txt");
    const std::string settings = folders.File("appini.ini");
    folders.File("iplogfile.txt.1");
    EXPECT_EQ(GetDirectoryPart(CString(log)).View(), folders.Inner());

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

    for (const char* name : {"appini.ini", "iplogfile.txt", "iplogfile.txt.1"})
        EXPECT_TRUE(WideNames::Exists(WidePath(folders.Inner() + name)));
    EXPECT_EQ(folders.EntriesAtTheTop(), 1u);
}

// The settings file's size is read under its folder's own name too.
TEST(WidePaths, AnOversizedSettingsFileInAFolderNamedOutsideTheCodePageIsLeftAlone) {
    Folders folders({kForeignName});
    const std::string settings = folders.File("appini.ini");
    const std::string head = "[FRAME]\r\nA=1\r\n";
    const std::string oversized = head + std::string(MAX_PROFILE_BYTES + 1 - head.size(), ' ');
    ASSERT_TRUE(ReplaceFileContent(settings.c_str(), oversized));

    EXPECT_EQ(GetPrivateProfileIntA("FRAME", "A", 99, settings.c_str()), 99u);
    EXPECT_FALSE(WritePrivateProfileStringA("FRAME", "A", "2", settings.c_str()));
    std::string bytes;
    EXPECT_EQ(ReadFileBytes(settings.c_str(), bytes, SIZE_MAX), 0);
    EXPECT_EQ(bytes, oversized);
}

// The log, its numbered copy and the save's temporary file live in a folder whose files' paths
// run past MAX_PATH. (Wine's profile calls stop at MAX_PATH, whatever the path's form.)
TEST(WidePaths, TheLogLivesInAFolderPastMaxPath) {
    Folders folders({std::string(120, 'a'), std::string(120, 'b'), kForeignName});
    const std::string log = folders.File("iplogfile.txt");
    folders.File("iplogfile.txt.1");
    ASSERT_GT(WidePath(log).size(), std::string_view("\\\\?\\").size() + 260);

    EXPECT_TRUE(CanWriteFile(log.c_str()));
    ASSERT_TRUE(ReplaceFileContent(log.c_str(), "line\r\n"));
    ASSERT_TRUE(ReplaceFileContent(log.c_str(), "next\r\nline\r\n"));
    std::string bytes;
    EXPECT_EQ(ReadFileBytes(log.c_str(), bytes, SIZE_MAX), 0);
    EXPECT_EQ(bytes, "next\r\nline\r\n");
    EXPECT_TRUE(KeepNumberedCopy(log.c_str()));
    for (const char* name : {"iplogfile.txt", "iplogfile.txt.1"})
        EXPECT_TRUE(WideNames::Exists(WidePath(folders.Inner() + name)));
}

// Past the plain form's limit a path reaches the system whole, in the extended form, which the
// system takes as it is: full, with backslashes.
TEST(WidePath, ALongPathTakesTheExtendedForm) {
    const std::string tail(250, 'x');
    const std::wstring wideTail = WideNames::FromAscii(tail);
    struct Case {
        std::string path;
        std::wstring wide;
    };
    const Case cases[] = {
        {"C:\\short\\appini.ini", L"C:\\short\\appini.ini"},
        {"C:\\" + tail, L"\\\\?\\C:\\" + wideTail},
        {"C:/a/" + tail, L"\\\\?\\C:\\a\\" + wideTail},
        {"\\\\server\\share\\" + tail, L"\\\\?\\UNC\\server\\share\\" + wideTail},
        {"\\\\?\\C:\\" + tail, L"\\\\?\\C:\\" + wideTail},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidePath(c.path), c.wide) << c.path;
}

} // namespace
