#include "platform/gui/linux/session/GuiApplication.h"

#include "platform/app/CWinApp.h"
#include "platform/gui/CDialog.h"
#include "platform/thread/Messages.h"
#include "res/Resource.h"
#include "tests/gui/GuiTestApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// A Wayland display, named or found in the runtime folder with no compositor behind it
// (`waylandSocket`), is tried first, then X11.
void OpenDisplaysThatAreNotThere(const char* waylandSocket) {
    unsetenv("QT_QPA_PLATFORM");
    if (waylandSocket) {
        setenv("XDG_RUNTIME_DIR", testing::TempDir().c_str(), 1);
        setenv("WAYLAND_DISPLAY", waylandSocket, 1);
        std::ofstream(testing::TempDir() + "/wayland-dead") << "no compositor";
    } else {
        unsetenv("WAYLAND_DISPLAY");
    }
    setenv("DISPLAY", ":4711", 1);
    int argc = 1;
    char name[] = "/usr/bin/pironea";
    char* argv[] = {name, nullptr};
    GuiApplication app(argc, argv);
}

TEST(GuiApplicationDeathTest, WithoutADisplayEndsWithOneLineAndStatus1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* waylandSocket :
         {static_cast<const char*>(nullptr), "wayland-4711", "wayland-dead"}) {
        SCOPED_TRACE(waylandSocket ? waylandSocket : "X11 only");
        EXPECT_EXIT(OpenDisplaysThatAreNotThere(waylandSocket), testing::ExitedWithCode(1),
                    "^pironea: cannot open a display: [^\n]+\n$");
    }
}

constexpr int kExitStatus = 5;

class CSessionApp : public CWinApp {
public:
    int ExitInstance() override {
        std::fputs("exit instance\n", stderr);
        return kExitStatus;
    }
};

// Its run is under way when the session manager ends the session, as Qt tells of it (XSMP's
// Die): a quit event sent to the application object.
class CSessionDlg : public CDialog {
public:
    CSessionDlg() : CDialog(IDD_CHECKER) {}

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        QTimer::singleShot(0, [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        });
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DESTROY)
            std::fputs("window destroyed\n", stderr);
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

void EndTheSessionDuringAModalRun() {
    EnsureGuiApp();
    CSessionApp app;
    CSessionDlg dlg;
    dlg.DoModal();
    std::fputs("the modal run came back\n", stderr);
    std::_Exit(EXIT_FAILURE);
}

// Qt alone would close the windows: a dialog would take that as a cancel, and its run would
// come back; the main window would hide in the tray.
TEST(GuiApplicationDeathTest, TheEndOfTheSessionEndsTheRunAsTheExitDoes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndTheSessionDuringAModalRun(), testing::ExitedWithCode(kExitStatus),
                "window destroyed\nexit instance\n$");
}

} // namespace
