#include "platform/files/FileFault.h"
#include "platform/files/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ReplaceFile : public ::testing::Test {
protected:
    void TearDown() override {
        FileFault::Disarm();
        if (m_mounted)
            ::umount(m_dir.Root().c_str());
    }

    // The old content is whole and no temporary file is left beside it.
    void ExpectUntouched(const std::string& content) {
        EXPECT_EQ(ReadBytes(m_file), content);
        EXPECT_EQ(EntryCount(m_dir.Root()), 1u);
    }

    TempDir m_dir;
    std::string m_file = m_dir.Path("iplogfile.txt");
    bool m_mounted = false;
};

TEST_F(ReplaceFile, CreatesAndReplacesWithoutRemnants) {
    ASSERT_TRUE(ReplaceFileContent(m_file.c_str(), std::string(5000, 'x')));
    ASSERT_TRUE(ReplaceFileContent(m_file.c_str(), "short\r\n"));
    ExpectUntouched("short\r\n");
}

TEST_F(ReplaceFile, KeepsPermissionsAndSymbolicLinks) {
    std::string real = m_dir.Path("real.txt");
    WriteBytes(real, "old");
    ::chmod(real.c_str(), 0640);
    ::symlink(real.c_str(), m_file.c_str());
    ASSERT_TRUE(ReplaceFileContent(m_file.c_str(), "new"));
    struct stat status;
    ASSERT_EQ(::lstat(m_file.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(::stat(real.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(real), "new");
}

// Read-only means no write bit at all, which even the superuser respects.
TEST_F(ReplaceFile, ReadOnlyFileOrDirectoryFails) {
    WriteBytes(m_file, "old");
    ::chmod(m_file.c_str(), 0444);
    EXPECT_FALSE(ReplaceFileContent(m_file.c_str(), "new"));
    ExpectUntouched("old");
    ::chmod(m_file.c_str(), 0644);
    ::chmod(m_dir.Root().c_str(), 0555);
    EXPECT_FALSE(ReplaceFileContent(m_file.c_str(), "new"));
    ::chmod(m_dir.Root().c_str(), 0700);
    ExpectUntouched("old");
}

TEST_F(ReplaceFile, OnlyRegularFilesAreReplaced) {
    ::mkdir(m_file.c_str(), 0700);
    EXPECT_FALSE(ReplaceFileContent(m_file.c_str(), "new"));
    EXPECT_FALSE(ReplaceFileContent("", "new"));
}

TEST_F(ReplaceFile, WriteFailingPartWayKeepsOldContent) {
    WriteBytes(m_file, "old content");
    FileFault::FailWritesAfter(1000);
    EXPECT_FALSE(ReplaceFileContent(m_file.c_str(), std::string(5000, 'n')));
    FileFault::Disarm();
    ExpectUntouched("old content");
}

// A real full disk: a tmpfs of 64 KiB, mounted in a mount namespace of this process alone.
TEST_F(ReplaceFile, FullDiskKeepsOldContent) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", m_dir.Root().c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    m_mounted = true;
    std::string old(16 * 1024, 'o');
    ASSERT_TRUE(ReplaceFileContent(m_file.c_str(), old));
    EXPECT_FALSE(ReplaceFileContent(m_file.c_str(), std::string(128 * 1024, 'n')));
    ExpectUntouched(old);
}

} // namespace
