#include "tests/support/seams/FileFault.h"
#include "platform/files/FileSystem.h"
#include "tests/support/SmallDiskFixture.h"
#include "tests/support/Processes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

struct stat StatusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

// The same file as before: the same inode with its owner, group and mode.
void ExpectSameFile(const struct stat& before, const std::string& path) {
    struct stat after = StatusOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

class ReplaceFile : public SmallDiskFixture {
protected:
    // The old content is whole and no temporary file is left beside it.
    void ExpectUntouched(const std::string& content) {
        EXPECT_EQ(ReadBytes(m_file), content);
        EXPECT_EQ(EntryCount(m_dir.Root()), 1u);
    }

    std::string m_file = m_dir.Path("iplogfile.txt");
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
TEST_F(ReplaceFile, ReadOnlyFileFails) {
    WriteBytes(m_file, "old");
    ::chmod(m_file.c_str(), 0444);
    EXPECT_FALSE(ReplaceFileContent(m_file.c_str(), "new"));
    ExpectUntouched("old");
}

// A folder that takes no new file (a shared folder, a program folder locked by its owner):
// its writable file is written in place, shorter or longer, and no new file is made there.
TEST_F(ReplaceFile, WritableFileInReadOnlyFolderIsWrittenInPlace) {
    WriteBytes(m_file, "old content");
    struct stat before = StatusOf(m_file);
    ::chmod(m_dir.Root().c_str(), 0555);
    EXPECT_TRUE(ReplaceFileContent(m_file.c_str(), "new"));
    ExpectUntouched("new");
    EXPECT_TRUE(ReplaceFileContent(m_file.c_str(), std::string(5000, 'n')));
    ExpectUntouched(std::string(5000, 'n'));
    ExpectSameFile(before, m_file);
    EXPECT_FALSE(ReplaceFileContent(m_dir.Path("absent.txt").c_str(), "new"));
    ExpectUntouched(std::string(5000, 'n'));
}

// Another name of the file sees the new content; the old bytes past it are gone.
TEST_F(ReplaceFile, HardLinksStayOneFile) {
    std::string other = m_dir.Path("other-name.txt");
    WriteBytes(m_file, std::string(5000, 'o'));
    ASSERT_EQ(::link(m_file.c_str(), other.c_str()), 0);
    struct stat before = StatusOf(m_file);
    EXPECT_TRUE(ReplaceFileContent(m_file.c_str(), "new\r\n"));
    EXPECT_EQ(ReadBytes(m_file), "new\r\n");
    EXPECT_EQ(ReadBytes(other), "new\r\n");
    ExpectSameFile(before, m_file);
    EXPECT_EQ(StatusOf(other).st_nlink, 2u);
    EXPECT_EQ(EntryCount(m_dir.Root()), 2u);
}

// An extended attribute (of which an ACL is one) stays with the file.
TEST_F(ReplaceFile, ExtendedAttributesStay) {
    WriteBytes(m_file, "old");
    const char* name = "user.pironea";
    if (::setxattr(m_file.c_str(), name, "kept", 4, 0) != 0) {
        name = "trusted.pironea";
        ASSERT_EQ(::setxattr(m_file.c_str(), name, "kept", 4, 0), 0) << "no extended attributes";
    }
    struct stat before = StatusOf(m_file);
    EXPECT_TRUE(ReplaceFileContent(m_file.c_str(), "new"));
    ExpectUntouched("new");
    ExpectSameFile(before, m_file);
    char value[8] = {};
    EXPECT_EQ(::getxattr(m_file.c_str(), name, value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
}

// The superuser saving a user's file gives it back to the user and group, with its mode.
TEST_F(ReplaceFile, OwnerAndGroupStayWhenTheSuperuserSaves) {
    REQUIRE_SUPERUSER();
    WriteBytes(m_file, "old");
    ASSERT_EQ(::chown(m_file.c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chmod(m_file.c_str(), 0640), 0);
    EXPECT_TRUE(ReplaceFileContent(m_file.c_str(), "new"));
    ExpectUntouched("new");
    struct stat after = StatusOf(m_file);
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_gid, kNoGroup);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}

// A user who may write another's file but not give a file to its owner writes it in place.
TEST_F(ReplaceFile, AnotherUsersFileIsWrittenInPlace) {
    REQUIRE_SUPERUSER();
    WriteBytes(m_file, "old content");
    ASSERT_EQ(::chmod(m_file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(m_dir.Root().c_str(), 0777), 0);
    struct stat before = StatusOf(m_file);
    std::string file = m_file;
    EXPECT_TRUE(AsNobody([&file] { return ReplaceFileContent(file.c_str(), "new"); }));
    ExpectUntouched("new");
    ExpectSameFile(before, m_file);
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

// Written in place, an I/O error part-way through the new bytes leaves the old ones whole.
TEST_F(ReplaceFile, InPlaceWriteFailingPartWayKeepsOldContent) {
    std::string old(8000, 'o');
    WriteBytes(m_file, old);
    ASSERT_EQ(::chmod(m_dir.Root().c_str(), 0555), 0);
    for (std::size_t size : {std::size_t(2000), std::size_t(12000)}) {
        // Past the kept bytes and the footer, part of the new bytes.
        FileFault::FailWritesAfter(std::min(size, old.size()) + 1000);
        EXPECT_FALSE(ReplaceFileContent(m_file.c_str(), std::string(size, 'n')));
        FileFault::Disarm();
        // The error lasts, so writing the kept bytes back is left to the next start.
        RemoveStaleTemporaries(m_file.c_str());
        ExpectUntouched(old);
    }
}

// Written in place (a second name) or through a new file, the old content stays whole.
TEST_F(ReplaceFile, FullDiskKeepsOldContent) {
    if (!MountSmallDisk("64k"))
        CANNOT_RUN_HERE("cannot mount a tmpfs here");
    std::string old(16 * 1024, 'o');
    ASSERT_TRUE(ReplaceFileContent(m_file.c_str(), old));
    EXPECT_FALSE(ReplaceFileContent(m_file.c_str(), std::string(128 * 1024, 'n')));
    ExpectUntouched(old);

    std::string other = m_dir.Path("other-name.txt");
    ASSERT_EQ(::link(m_file.c_str(), other.c_str()), 0);
    EXPECT_FALSE(ReplaceFileContent(m_file.c_str(), std::string(128 * 1024, 'n')));
    EXPECT_EQ(ReadBytes(m_file), old);
    EXPECT_TRUE(ReplaceFileContent(m_file.c_str(), std::string(24 * 1024, 'n')));
    EXPECT_EQ(ReadBytes(other), std::string(24 * 1024, 'n'));
}

// Written in place, a sparse file's holes are not filled to make room: only the new bytes
// and the journal need it.
TEST_F(ReplaceFile, InPlaceSparseFileNeedsNoRoomForItsHoles) {
    if (!MountSmallDisk("1m"))
        CANNOT_RUN_HERE("cannot mount a tmpfs here");
    WriteBytes(m_file, "old");
    ASSERT_EQ(::truncate(m_file.c_str(), off_t(1) << 30), 0);
    ASSERT_EQ(::link(m_file.c_str(), m_dir.Path("other-name.txt").c_str()), 0);
    EXPECT_TRUE(ReplaceFileContent(m_file.c_str(), std::string(64 * 1024, 'n')));
    EXPECT_EQ(ReadBytes(m_file), std::string(64 * 1024, 'n'));
}

// A link to a file not there yet is followed as an absent log is made: the file appears
// where the link points, and the link stays.
TEST_F(ReplaceFile, LinkToAbsentFileCreatesItsTarget) {
    std::string real = m_dir.Path("real.txt");
    ASSERT_EQ(::symlink("real.txt", m_file.c_str()), 0);
    ASSERT_TRUE(ReplaceFileContent(m_file.c_str(), "new"));
    EXPECT_EQ(ReadBytes(real), "new");
    struct stat status;
    ASSERT_EQ(::lstat(m_file.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
}

bool LockWholeFile(int fd) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// A child that holds `path` open and locked, as a writer does, until the test ends: a
// temporary file with flock, a file written in place with a lock of the open file.
class LockHolder {
public:
    explicit LockHolder(const std::string& path, bool inPlace = false) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        m_child = ::fork();
        if (m_child == 0) {
            int fd = ::open(path.c_str(), inPlace ? O_RDWR : O_RDONLY);
            bool locked = fd >= 0 && (inPlace ? LockWholeFile(fd) : ::flock(fd, LOCK_EX) == 0);
            ::_exit(locked && ::write(ready[1], "x", 1) == 1 && ::pause() == 0 ? 0 : 1);
        }
        char byte;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder() {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }

private:
    pid_t m_child = -1;
};

std::string TemporaryName(const std::string& target, char digit) {
    return target + "." + std::string(32, digit) + ".tmp";
}

// A temporary file goes at start only when its name is one the saves make and no writer
// holds it: a file of the user's that looks like one, or a process of another PID namespace
// (a container, another machine sharing the folder) that has the same id as a save here,
// loses nothing.
TEST_F(ReplaceFile, OnlyAbandonedTemporariesGo) {
    WriteBytes(m_file, "log");
    std::string abandoned = TemporaryName(m_file, 'a');
    std::string written = TemporaryName(m_file, 'b');
    std::vector<std::string> kept = {m_file,
                                     written,
                                     m_file + "." + std::to_string(GonePid()) + ".tmp",
                                     m_file + "." + std::to_string(::getpid()) + ".tmp",
                                     m_file + ".1",
                                     TemporaryName(m_file, 'c') + ".old",
                                     TemporaryName(m_dir.Path("appini.ini"), 'd')};
    for (const std::string& name : kept)
        WriteBytes(name, "kept");
    WriteBytes(abandoned, "stale");
    LockHolder writer(written);
    ASSERT_TRUE(ReplaceFileContent(m_file.c_str(), "new"));
    RemoveStaleTemporaries(m_file.c_str());
    EXPECT_FALSE(FileExists(abandoned.c_str()));
    for (const std::string& name : kept)
        EXPECT_EQ(ReadBytes(name), name == m_file ? "new" : "kept") << name;
}

// An overwrite in place cut short by a crash is rolled back at the next start, before the
// file is read.
TEST_F(ReplaceFile, InPlaceOverwriteStoppedIsRolledBackAtStart) {
    std::string old(100 * 1024, 'o');
    WriteBytes(m_file, old);
    ASSERT_EQ(::chmod(m_dir.Root().c_str(), 0555), 0);
    pid_t child = ::fork();
    if (child == 0) {
        // Past the two reservations, the footer and its flush, the kept bytes and theirs, and
        // the new bytes.
        FileFault::FaultAtStep(8, FileFault::StepFault::Stop);
        ::_exit(ReplaceFileContent(m_file.c_str(), "new") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), FileFault::kStoppedStatus);
    std::string stopped = ReadBytes(m_file);
    EXPECT_NE(stopped, old);
    {
        // Held by a save still running, as far as a start can tell: left alone.
        LockHolder save(m_file, true);
        RemoveStaleTemporaries(m_file.c_str());
        EXPECT_EQ(ReadBytes(m_file), stopped);
    }
    RemoveStaleTemporaries(m_file.c_str());
    ExpectUntouched(old);
}

} // namespace
