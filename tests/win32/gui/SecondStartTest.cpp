#include "platform/gui/CWnd.h"
#include "platform/gui/Resources.h"
#include "platform/gui/SingleInstance.h"
#include "platform/gui/WindowStyles.h"
#include "platform/gui/DesktopSession.h"
#include "platform/thread/Messages.h"
#include "tests/support/CannotRun.h"
#include "tests/win32/gui/SecondStarts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr UINT kWindowId = 710;
constexpr UINT_PTR kGiveUp = 1;
constexpr UINT kWakeUp = 0x8001; // a message of the test's own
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
        // Sent, the message leaves the loop waiting for one posted.
        if (message == RegisterWindowMessage(SECOND_START_MESSAGE)) {
            Window()->EndModalLoop(1);
            PostMessage(kWakeUp);
        } else if (message == WM_TIMER && wParam == kGiveUp)
            Window()->EndModalLoop(0);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

FolderHold Found(void* secondStart) {
    return static_cast<FolderHold>(SecondStarts::ExitStatus(secondStart));
}

// This process holds the folder as its first copy. A second start in another process, by any
// path to the folder (another case, the 8.3 short name, another drive letter), reaches the
// first copy's windows and ends handed over; while the first copy handles no messages, the
// start ends saying it got no answer. Another folder is held by itself.
TEST(SecondStartTest, ASecondStartByAnyPathReachesTheFirstCopysWindows) {
    if (!std::getenv("DISPLAY"))
        CANNOT_RUN_HERE("needs a display");
    const std::string folder = "C:\\Pironea-SecondStart-Folder";
    std::filesystem::create_directories(folder);
    const std::string shortPath = SecondStarts::ShortPath(folder);
    const std::string unixRootPath = SecondStarts::UnixRootPath(folder);
    if (unixRootPath.empty())
        CANNOT_RUN_HERE("needs Wine's drive Z:");
    ASSERT_NE(shortPath, folder);
    int argc = 0;
    DesktopSession session(argc, nullptr);
    AfxSetResourceHandle(kModule);
    ASSERT_EQ(HoldFolder(folder + "\\"), FolderHold::Held);

    for (const std::string& path :
         {folder, std::string("c:\\pironea-secondstart-folder"), shortPath, unixRootPath}) {
        SCOPED_TRACE(path);
        CFirstCopyWnd wnd;
        ASSERT_TRUE(wnd.Create());
        void* secondStart = SecondStarts::Start(path);
        EXPECT_EQ(wnd.Run(), 1);
        EXPECT_EQ(Found(secondStart), FolderHold::HandedOver);
    }
    EXPECT_EQ(Found(SecondStarts::Start(folder)), FolderHold::Silent);

    std::filesystem::create_directories(folder + "\\other");
    EXPECT_EQ(Found(SecondStarts::Start(folder + "\\other")), FolderHold::Held);
}

// A folder whose lock file a copy out of reach holds (another session's: no window of it on
// this desktop) is not run from twice; the start says the copy runs elsewhere.
TEST(SecondStartTest, ACopyOutOfReachIsReportedAsRunningElsewhere) {
    const std::string folder = "C:\\Pironea-SecondStart-Elsewhere";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(SecondStarts::HoldExclusively(folder + "\\" + FOLDER_LOCK_FILE));
    EXPECT_EQ(Found(SecondStarts::Start(folder)), FolderHold::Elsewhere);
}

} // namespace
