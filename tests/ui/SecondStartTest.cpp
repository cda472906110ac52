#include "tests/ui/MainWindowFixture.h"

#include "platform/gui/DialogWindow.h"
#include "platform/gui/SingleInstance.h"
#include "tests/gui/GuiTestApp.h"
#include "tests/support/Processes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace ui_test {
namespace {

// HoldFolder in a process of its own, as a second start makes it: what it found. This process's
// events are handled meanwhile, as the first copy's would be.
FolderHold HoldInAnotherProcess(const std::string& folder) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(static_cast<int>(HoldFolder(folder)));
    int status = -1;
    bool ended = false;
    return child > 0 && WaitUntil([&] {
               return ended = ended || ::waitpid(child, &status, WNOHANG) == child;
           }) && WIFEXITED(status)
               ? static_cast<FolderHold>(WEXITSTATUS(status))
               : static_cast<FolderHold>(-1);
}

bool Shown(CTestChildDlg& dlg) {
    return dlg.m_nWindowState == WINDOW_SHOWN && dlg.Win().IsWindowVisible();
}

// A second start from the program's folder finds it held and brings the window of the first
// out of sight, as a left press on the icon does; a window in sight stays so. A start from
// another folder holds that one and goes its own way.
TEST_F(MainWindowTest, ASecondStartFromTheFolderBringsTheWindowForward) {
    WriteSettings("1");
    const std::string folder = m_dir.Path("");
    const std::string other = m_dir.Path("other/");
    std::filesystem::create_directory(other);
    Run([&](CTestChildDlg& dlg) {
        ASSERT_EQ(HoldFolder(folder), FolderHold::Held);
        ASSERT_EQ(dlg.m_nWindowState, WINDOW_HIDDEN);

        EXPECT_EQ(HoldInAnotherProcess(folder), FolderHold::HandedOver);
        EXPECT_TRUE(WaitUntil([&] { return Shown(dlg); }));
        EXPECT_EQ(HoldInAnotherProcess(folder), FolderHold::HandedOver);
        EXPECT_FALSE(WaitUntil([&] { return !Shown(dlg); }, 1s));

        EXPECT_EQ(HoldInAnotherProcess(other), FolderHold::Held);
        EXPECT_TRUE(Shown(dlg));
    });
}

// A process that stays until the test ends it: `setUp` runs in it first, as `asUser`, and
// what it returns is reported back.
class Bystander {
public:
    template <typename SetUp> Bystander(uid_t asUser, SetUp setUp) {
        int ready[2], stay[2];
        if (::pipe(ready) != 0 || ::pipe(stay) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(stay[1]);
            const bool becameUser =
                asUser == ::geteuid() ||
                (::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(asUser) == 0);
            const char done = becameUser && setUp() ? 'y' : 'n';
            char ignored;
            ::_exit(::write(ready[1], &done, 1) == 1 && ::read(stay[0], &ignored, 1) >= 0 ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(stay[0]);
        m_stay = stay[1];
        char done = 'n';
        m_ready = ::read(ready[0], &done, 1) == 1 && done == 'y';
        ::close(ready[0]);
    }
    ~Bystander() {
        ::close(m_stay);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    bool Ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    int m_stay = -1;
    bool m_ready = false;
};

// A folder of the superuser's that everyone may read but not write.
std::string RootsFolder(const TempDir& dir) {
    ::chmod(dir.Root().c_str(), 0755);
    return dir.Path("");
}

// The connections a holder that never answers keeps waiting, past any backlog: the socket's
// name is what the holder wrote into the lock file.
std::vector<int> FillBacklog(const std::string& folder) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "pironea/" + ReadBytes(folder + FOLDER_LOCK_FILE);
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    std::vector<int> connections;
    for (;;) {
        const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
            ::close(connection);
            return connections;
        }
        connections.push_back(connection);
    }
}

// What another user can do to a folder they may read but not write: lock the folder itself,
// run the program from it (which makes no lock file there), open the lock file. None of it
// keeps the owner's copy from holding the folder, and the owner's next start finds that copy
// (silent here, as it runs no window), not someone else's.
TEST(FolderHoldTest, AnotherUserCannotKeepTheOwnersCopyOut) {
    REQUIRE_SUPERUSER();
    EnsureGuiApp();
    TempDir dir;
    const std::string folder = RootsFolder(dir);
    Bystander reader(kNobody, [&] {
        const int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        return ::flock(held, LOCK_EX | LOCK_NB) == 0 && HoldFolder(folder) == FolderHold::Held;
    });
    ASSERT_TRUE(reader.Ready());

    Bystander owner(::geteuid(), [&] { return HoldFolder(folder) == FolderHold::Held; });
    ASSERT_TRUE(owner.Ready());
    EXPECT_TRUE(AsNobody([&] {
        const std::string lockFile = folder + FOLDER_LOCK_FILE;
        return ::open(lockFile.c_str(), O_RDONLY) < 0 && errno == EACCES &&
               HoldFolder(folder) == FolderHold::Held;
    }));
    EXPECT_EQ(HoldInAnotherProcess(folder), FolderHold::Silent);
}

// A copy of another user's that holds the folder (one both may write) is not asked to show its
// window: the start says whose it is. One that holds it but never answers, or whose backlog is
// full, leaves the start to end with that said, after a few seconds at most.
TEST(FolderHoldTest, AStartThatCannotBeHandedOverSaysWhy) {
    REQUIRE_SUPERUSER();
    EnsureGuiApp();
    struct Case {
        const char* what;
        uid_t holder;
        bool fullBacklog;
        FolderHold found;
    };
    const Case cases[] = {
        {"another user's copy", kNobody, false, FolderHold::Elsewhere},
        {"a silent copy", ::geteuid(), false, FolderHold::Silent},
        {"a copy with a full backlog", ::geteuid(), true, FolderHold::Silent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string folder = dir.Path("");
        ::chown(dir.Root().c_str(), c.holder, kNoGroup);
        Bystander holder(c.holder, [&] { return HoldFolder(folder) == FolderHold::Held; });
        ASSERT_TRUE(holder.Ready());
        const std::vector<int> waiting = c.fullBacklog ? FillBacklog(folder) : std::vector<int>();
        ASSERT_EQ(waiting.empty(), !c.fullBacklog);
        EXPECT_EQ(HoldInAnotherProcess(folder), c.found);
        for (const int connection : waiting)
            ::close(connection);
    }
}

} // namespace
} // namespace ui_test
