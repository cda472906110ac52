#include "tests/records/AppFilesFixture.h"

#include "platform/app/AfxMessageBox.h"
#include "platform/core/Cp932.h"
#include "platform/files/FileSystem.h"
#include "tests/support/CannotRun.h"
#include "tests/support/seams/ExecutablePathOverride.h"
#include "tests/support/seams/FileFault.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The program's files where POSIX modes, fork and chroot set the scene.
namespace {

// Saves of `path` that a crash stops at `step`, in a child.
void CrashedSave(const std::string& path, int step) {
    pid_t child = ::fork();
    if (child == 0) {
        FileFault::FaultAtStep(step, FileFault::StepFault::Stop);
        ::_exit(ReplaceFileContent(path.c_str(), std::string(20000, 'n')) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), FileFault::kStoppedStatus);
}

// A crash during a save leaves a temporary file, or a log overwritten in place part-way
// (here the log has a second name); the next start undoes both before either file is read.
TEST_F(AppFiles, StartUndoesWhatACrashedSaveLeft) {
    std::string log = m_dir.Path("iplogfile.txt");
    WriteBytes(m_settings, kDefaultSettings);
    WriteBytes(log, "old line\r\n");
    ASSERT_EQ(::link(log.c_str(), m_dir.Path("log-link").c_str()), 0);
    // The settings stopped after their temporary file's first write, the log after the new
    // bytes went over its start.
    CrashedSave(m_settings, 3);
    CrashedSave(log, 8);
    ASSERT_NE(ReadBytes(log), "old line\r\n");
    CAppFiles app;
    EXPECT_EQ(app.SetupFiles(), 1);
    EXPECT_EQ(EntryCount(m_dir.Root()), 3u);
    EXPECT_EQ(ReadBytes(log), "old line\r\n");
    EXPECT_EQ(ReadBytes(m_settings), kDefaultSettings);
}

// The defaults are tried again at the next start when they could not be written.
TEST_F(AppFiles, UnwritableDirectoryGetsTheDefaultsLater) {
    ::chmod(m_dir.Root().c_str(), 0555);
    {
        CAppFiles app;
        EXPECT_EQ(app.SetupFiles(), 1);
        EXPECT_FALSE(app.WriteProfileInt("FRAME", "FIRSTHIDEWINDOW", 1));
    }
    EXPECT_EQ(EntryCount(m_dir.Root()), 0u);
    ::chmod(m_dir.Root().c_str(), 0700);
    CAppFiles app;
    app.SetupFiles();
    EXPECT_EQ(ReadBytes(m_settings), kDefaultSettings);
}

// The executable in the root directory: the test directory becomes the root of a child
// process, so that both files land there.
TEST_F(AppFiles, ExecutableInTheRootDirectory) {
    constexpr int kCannotChroot = 77;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::chroot(m_dir.Root().c_str()) != 0 || ::chdir("/") != 0)
            ::_exit(kCannotChroot);
        OverrideExecutablePath("/pironea");
        CAppFiles app;
        bool named = app.SetupFiles() == 1 && app.GetLogPath().View() == "/iplogfile.txt" &&
                     std::string(app.m_pszProfileName) == "/appini.ini";
        ::_exit(named ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotChroot)
        CANNOT_RUN_HERE("chroot is not permitted here");
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(m_settings), kDefaultSettings);
}

std::vector<std::string> g_shown;

int KeepShown(const char* text, const char*) {
    g_shown.emplace_back(text);
    return 1;
}

// Each case: the folder's mode and, for each file, absent (-1) or its mode; whether the start
// says that nothing will be kept. A file is written in place where its folder takes no new one.
TEST_F(AppFiles, StartSaysOnceWhenTheFilesCannotBeKept) {
    struct Case {
        mode_t folder;
        int settings;
        int log;
        bool warned;
    };
    const Case cases[] = {
        {0700, -1, -1, false},  {0500, -1, -1, true},     {0500, 0600, 0600, false},
        {0500, 0600, -1, true}, {0700, 0400, 0600, true}, {0700, 0600, 0400, true},
    };
    AfxSetMessageBoxShow(&KeepShown);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::oct << c.folder << " " << c.settings << " " << c.log);
        TempDir dir;
        const std::string folder = dir.Path("ピロネア");
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        for (auto [name, mode] :
             {std::pair{"/appini.ini", c.settings}, {"/iplogfile.txt", c.log}}) {
            if (mode >= 0) {
                WriteBytes(folder + name, "");
                ::chmod((folder + name).c_str(), static_cast<mode_t>(mode));
            }
        }
        ::chmod(folder.c_str(), c.folder);
        OverrideExecutablePath((folder + "/pironea").c_str());
        g_shown.clear();
        CAppFiles app;
        EXPECT_EQ(app.SetupFiles(), 1);
        ::chmod(folder.c_str(), 0700);
        ASSERT_EQ(g_shown.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(g_shown[0], *Cp932::FromUtf8(folder + "/\r\nこのフォルダに書き込めないため、"
                                                            "設定と履歴は保存されません。"));
        }
        EXPECT_EQ(EntryCount(folder),
                  static_cast<std::size_t>((c.settings >= 0 || !c.warned) + (c.log >= 0)));
    }
    AfxSetMessageBoxShow(nullptr);
}

} // namespace
