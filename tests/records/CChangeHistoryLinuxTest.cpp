#include "tests/records/ChangeHistoryFixture.h"
#include "tests/records/RecordingHistory.h"

#include "platform/files/FileSystem.h"
#include "tests/support/seams/FileFault.h"
#include "tests/support/Processes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The log where descriptor limits, fork, POSIX locks and other users set the scene.
namespace {

// An existing log that the process could not open (out of descriptors here): kept whole once,
// then saved as usual. Not built with AddressSanitizer: its UndefinedBehaviorSanitizer
// companion probes memory through a pipe of its own, which the exhausted descriptors refuse.
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(ChangeHistory, LogNotOpenedAtStartIsKeptWholeBeforeTheFirstSave) {
    std::string log = LogLines(1, 20);
    WriteBytes(m_log, log);
    struct rlimit limit;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    int lowestFree = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    struct rlimit exhausted = limit;
    exhausted.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    BOOL loaded = m_history.Load();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_FALSE(loaded);

    m_history.Record("203.0.113.7", "10.0.0.1");
    EXPECT_EQ(ReadBytes(Copy(1)), log);
    EXPECT_EQ(Log(), m_history.Text());
    EXPECT_EQ(CountLines(Log()), 1);
}
#endif

// A start that meets an overwrite cut short while another process holds the log's journal
// cannot undo it, and reads the journal as lines: the log, journal and all, is kept whole
// before the first save replaces it.
TEST_F(ChangeHistory, OverwriteThatCannotBeUndoneIsKeptWholeBeforeTheFirstSave) {
    WriteBytes(m_log, LogLines(1, 20));
    // A second name makes the save write in place.
    ASSERT_EQ(::link(m_log.c_str(), m_dir.Path("second name").c_str()), 0);
    pid_t saver = ::fork();
    if (saver == 0) {
        // The eighth step writes the new content, once the journal is on the disk.
        FileFault::FaultAtStep(8, FileFault::StepFault::Stop);
        ReplaceFileContent(m_log.c_str(), LogLines(1, 40));
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(saver, nullptr, 0), saver);
    const std::string torn = Log();
    ASSERT_GT(torn.size(), LogLines(1, 20).size());

    int held[2], release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t holder = ::fork();
    if (holder == 0) {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        int fd = ::open(m_log.c_str(), O_RDWR);
        char byte = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
        ::write(held[1], &byte, 1);
        ::read(release[0], &byte, 1);
        ::_exit(0);
    }
    char locked = 0;
    ASSERT_EQ(::read(held[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');
    m_history.Load();
    ::write(release[1], "x", 1);
    ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);

    m_history.Record("203.0.113.7", "10.0.0.1");
    EXPECT_EQ(ReadBytes(Copy(1)), torn);
    EXPECT_EQ(Log(), m_history.Text());
}

// An existing log that may not be read cannot be copied either: it is never replaced. The
// superuser can read any file, so the check runs as an ordinary user who owns the log.
TEST_F(ChangeHistory, UnreadableLogIsLeftAlone) {
    WriteBytes(m_log, "old line\r\n");
    ::chmod(m_log.c_str(), 0200);
    auto leftAlone = [this] {
        RecordingHistory history(m_log);
        return !history.Load() && !history.SaveHistory("new line\r\n");
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(leftAlone());
    } else {
        ASSERT_EQ(::chown(m_log.c_str(), kNobody, kNoGroup), 0);
        ::chmod(m_dir.Root().c_str(), 0777);
        EXPECT_TRUE(AsNobody(leftAlone));
    }
    EXPECT_EQ(Log(), "old line\r\n");
    EXPECT_FALSE(FileExists(Copy(1).c_str()));
}

} // namespace
