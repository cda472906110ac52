#include "platform/gui/CWnd.h"
#include "platform/gui/Resources.h"
#include "platform/gui/SingleInstance.h"
#include "platform/gui/WindowStyles.h"
#include "platform/gui/win32/session/DesktopSession.h"
#include "platform/thread/Messages.h"
#include "tests/support/CannotRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr UINT kWindowId = 710;
constexpr UINT_PTR kGiveUp = 1;
constexpr DialogTemplate kWindow{kWindowId, WS_POPUP | WS_CAPTION,         0, 0, 0, 100, 40,
                                 "first",   DialogFont{"MS Shell Dlg", 9}, {}};
constexpr const DialogTemplate* kDialogs[] = {&kWindow};
const ResourceModule kModule{kDialogs, {}, {}, {}};

// A window of the first copy: its modal run ends with 1 at a second start, with 0 when none
// comes within a while.
class CFirstCopyWnd : public CWnd {
public:
    BOOL Create() { return CreateFromTemplate(kWindowId, false); }
    int Run() {
        SetTimer(kGiveUp, 20000);
        return Window()->RunModalLoop();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RegisterWindowMessage(SECOND_START_MESSAGE))
            Window()->EndModalLoop(1);
        else if (message == WM_TIMER && wParam == kGiveUp)
            Window()->EndModalLoop(0);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The folder's mutex turns a second hold of the same folder, in whatever case its path is
// written, away, and the broadcast reaches the first copy's windows; another folder is held
// by itself.
TEST(SecondStartTest, ASecondHoldOfTheFolderReachesTheFirstCopysWindows) {
    if (!std::getenv("DISPLAY"))
        CANNOT_RUN_HERE("needs a display");
    DesktopSession session;
    AfxSetResourceHandle(kModule);
    CFirstCopyWnd wnd;
    ASSERT_TRUE(wnd.Create());
    const std::string folder = "C:\\Pironea-SecondStart\\";
    ASSERT_TRUE(HoldFolder(folder));
    EXPECT_FALSE(HoldFolder("c:\\pironea-secondstart\\"));
    EXPECT_EQ(wnd.Run(), 1);
    EXPECT_TRUE(HoldFolder(folder + "other\\"));
}

} // namespace
