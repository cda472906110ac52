#include "tests/ui/MainWindowFixture.h"

#include "platform/gui/DialogWindow.h"
#include "platform/gui/SingleInstance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ui_test {
namespace {

// HoldFolder in a process of its own, as a second start makes it: its exit status, 0 when it
// found the folder held.
int HoldInAnotherProcess(const std::string& folder) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(HoldFolder(folder) ? 1 : 0);
    int status = -1;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
               ? WEXITSTATUS(status)
               : -1;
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
    const std::string other = m_dir.Path("other");
    std::filesystem::create_directory(other);
    Run([&](CTestChildDlg& dlg) {
        ASSERT_TRUE(HoldFolder(folder));
        ASSERT_EQ(dlg.m_nWindowState, WINDOW_HIDDEN);

        EXPECT_EQ(HoldInAnotherProcess(folder), 0);
        EXPECT_TRUE(WaitUntil([&] { return Shown(dlg); }));
        EXPECT_EQ(HoldInAnotherProcess(folder), 0);
        EXPECT_FALSE(WaitUntil([&] { return !Shown(dlg); }, 1s));

        EXPECT_EQ(HoldInAnotherProcess(other), 1);
        EXPECT_TRUE(Shown(dlg));
    });
}

} // namespace
} // namespace ui_test
