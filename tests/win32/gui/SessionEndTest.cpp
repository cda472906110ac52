#include "platform/app/CWinApp.h"
#include "platform/gui/CWnd.h"
#include "platform/gui/Resources.h"
#include "platform/gui/WindowStyles.h"
#include "platform/gui/DesktopSession.h"
#include "platform/thread/Messages.h"
#include "tests/support/CannotRun.h"
#include "tests/win32/gui/SystemWindows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr UINT kWindowId = 720;
constexpr DialogTemplate kWindow{kWindowId, WS_POPUP | WS_CAPTION,         0, 0, 0, 100, 40,
                                 "session", DialogFont{"MS Shell Dlg", 9}, {}};
constexpr const DialogTemplate* kDialogs[] = {&kWindow};
const ResourceModule kModule{kDialogs, {}, {}, {}};

constexpr int kExitStatus = 5;
// The end of the session came back to its sender with the process still there.
constexpr int kAnswered = 6;

class CSessionApp : public CWinApp {
public:
    int ExitInstance() override {
        std::fputs("exit instance\n", stderr);
        return kExitStatus;
    }
};

class CSessionWnd : public CWnd {
public:
    BOOL Create() { return CreateFromTemplate(kWindowId, false); }
    void Run() { Window()->RunModalLoop(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DESTROY)
            std::fputs("window destroyed\n", stderr);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// From another thread, as the system or an installer's Restart Manager sends from outside.
void EndTheSession(void* sessionWindow) {
    if (!SystemWindows::SendQueryEndSession(sessionWindow))
        std::fputs("refused\n", stderr);
    SystemWindows::SendEndSession(sessionWindow, false);
    std::fputs("an end called off goes by\n", stderr);
    SystemWindows::SendEndSession(sessionWindow, true);
    std::_Exit(kAnswered);
}

void RunUntilTheSessionEnds() {
    CSessionApp app;
    int argc = 0;
    DesktopSession session(argc, nullptr);
    AfxSetResourceHandle(kModule);
    CSessionWnd wnd;
    void* sessionWindow = SystemWindows::FindSessionWindow();
    if (!wnd.Create() || !sessionWindow)
        std::_Exit(EXIT_FAILURE);
    std::thread(EndTheSession, sessionWindow).detach();
    wnd.Run();
    std::_Exit(EXIT_FAILURE);
}

// A window in its modal run: the process agrees to the end, lets an end called off go by, and
// at the end destroys its window and exits with ExitInstance's status before it answers.
TEST(SessionEndTest, TheEndOfTheSessionEndsTheRunBeforeItIsAnswered) {
    if (!std::getenv("DISPLAY"))
        CANNOT_RUN_HERE("needs a display");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunUntilTheSessionEnds(), testing::ExitedWithCode(kExitStatus),
                "^an end called off goes by\nwindow destroyed\nexit instance\n$");
}

} // namespace
