#include "platform/files/FileSystem.h"
#include "tests/support/FileFixture.h"
#include "tests/support/Processes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Saves in place that others share the file with: another user's lock, another copy of the
// program saving the same file under another name, a log that is no regular file.
namespace {

std::string Log(char word, std::size_t lines) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i)
        text += "2026/01/01 00:00:00 :" + std::string(1, word) + "\r\n";
    return text;
}

class InPlaceSave : public FileFixture {
protected:
    std::string m_log = m_dir.Path("iplogfile.txt");
    std::string m_other = m_dir.Path("other.txt");
};

// Anyone who may read the log may hold a read lock on it: the save gives up after a moment
// and leaves the log as it was, and the next one goes ahead once the lock is gone.
TEST_F(InPlaceSave, AnotherUsersLockNeverHoldsASaveForGood) {
    if (::geteuid() != 0)
        CANNOT_RUN_HERE("needs the superuser to lock as another user");
    WriteBytes(m_log, Log('o', 10));
    ASSERT_EQ(::chmod(m_log.c_str(), 0644), 0);
    ASSERT_EQ(::link(m_log.c_str(), m_other.c_str()), 0);
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t holder = ::fork();
    if (holder == 0) {
        char byte = 0;
        struct flock lock = {};
        lock.l_type = F_RDLCK;
        int fd = ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0 ? ::open(m_log.c_str(), O_RDONLY)
                                                                   : -1;
        bool locked = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
        ::write(ready[1], locked ? "y" : "n", 1);
        ::read(release[0], &byte, 1);
        ::_exit(0);
    }
    char locked = 0;
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');
    EXPECT_FALSE(ReplaceFileContent(m_log.c_str(), Log('n', 20)));
    EXPECT_EQ(ReadBytes(m_log), Log('o', 10));
    ::write(release[1], "x", 1);
    ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
    EXPECT_TRUE(ReplaceFileContent(m_log.c_str(), Log('n', 20)));
    EXPECT_EQ(ReadBytes(m_other), Log('n', 20));
}

// Two copies of the program, in two folders whose logs are one file, save at once: the file
// is always one save's content whole, never lengthened by the other's journal.
TEST_F(InPlaceSave, TwoCopiesSavingOneFileLeaveOneContentWhole) {
    WriteBytes(m_log, Log('o', 300));
    ASSERT_EQ(::link(m_log.c_str(), m_other.c_str()), 0);
    const std::string contents[] = {Log('a', 200), Log('b', 400)};
    pid_t savers[2];
    for (int i = 0; i < 2; ++i) {
        savers[i] = ::fork();
        if (savers[i] == 0) {
            const std::string& path = i == 0 ? m_log : m_other;
            for (int round = 0; round < 50; ++round)
                ReplaceFileContent(path.c_str(), contents[i]);
            ::_exit(0);
        }
    }
    for (pid_t saver : savers)
        ASSERT_EQ(::waitpid(saver, nullptr, 0), saver);
    RemoveStaleTemporaries(m_log.c_str());
    const std::string saved = ReadBytes(m_log);
    EXPECT_TRUE(saved == contents[0] || saved == contents[1]) << saved.size() << " bytes";
}

// A log that is a pipe is neither written nor settled, nor opened for writing: a reader
// waiting at it is never woken, and nothing waits for a writer.
TEST_F(InPlaceSave, ALogThatIsNoRegularFileIsLeftAlone) {
    ASSERT_EQ(::mkfifo(m_log.c_str(), 0666), 0);
    pid_t reader = ::fork();
    if (reader == 0) {
        ::alarm(2);
        ::_exit(::open(m_log.c_str(), O_RDONLY) >= 0 ? 0 : 1);
    }
    ::usleep(100 * 1000); // for the reader to wait in its open
    EXPECT_TRUE(RemoveStaleTemporaries(m_log.c_str()));
    EXPECT_FALSE(ReplaceFileContent(m_log.c_str(), Log('n', 1)));
    EXPECT_FALSE(CanWriteFile(m_log.c_str()));
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "the reader was woken";
    struct stat named;
    ASSERT_EQ(::lstat(m_log.c_str(), &named), 0);
    EXPECT_TRUE(S_ISFIFO(named.st_mode));
}

} // namespace
