#include "tests/ui/MainWindowFixture.h"

#include "platform/gui/DialogWindow.h"
#include "platform/gui/linux/tray/TrayHosts.h"
#include "platform/gui/linux/tray/NativeNotifyIcon.h"
#include "tests/support/seams/TrayHostOverride.h"
#include "tests/support/seams/TrayIconLookup.h"
#include "tests/support/seams/ThreadStartFault.h"
#include "platform/thread/UiQueue.h"
#include "res/Resource.h"
#include "res/Texts.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <regex>
#include <ostream>
#include <string>

namespace ui_test {
namespace {

using test_support::Response;

const std::string kLogLines = "2024/03/15 08:07:05 :\x83\x4F\x83\x8D\x81\x5B\x83\x6F\x83\x8B"
                              "192.0.2.1:\x83\x8D\x81\x5B\x83\x4A\x83\x8B"
                              "10.0.0.1\r\n"
                              "2024/03/14 08:07:05 :\x83\x4F\x83\x8D\x81\x5B\x83\x6F\x83\x8B"
                              "192.0.2.2:\x83\x8D\x81\x5B\x83\x4A\x83\x8B"
                              "10.0.0.1\r\n";

// A history line for the texts, without its time stamp.
std::string LineTail(const std::string& global, const std::string& local) {
    return " :\x83\x4F\x83\x8D\x81\x5B\x83\x6F\x83\x8B" + global +
           ":\x83\x8D\x81\x5B\x83\x4A\x83\x8B" + local + "\r\n";
}

bool IsStampedLine(const std::string& line, const std::string& global, const std::string& local) {
    static const std::regex stamp(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})");
    return line.size() == 19 + LineTail(global, local).size() && std::regex_search(line, stamp) &&
           line.substr(19) == LineTail(global, local);
}

std::string Text(const CString& text) {
    return std::string(text.View());
}

std::string TrayTip(const CTestChildDlg& dlg) {
    NativeNotifyIconQt* icon = FindNotifyIcon(dlg.m_hWnd, 0);
    if (!icon)
        return "(no icon)";
    return icon->Native() ? icon->Native()->toolTip().toStdString() : "(waiting for a host)";
}

bool IsOnScreen(const RECT& r) {
    return r.right > 0 && r.bottom > 0;
}

struct InitCase {
    const char* name;
    const char* setting;
    bool bLog;
    bool bTrayHost;
    bool bOffScreen;
    UINT nCheckBox;
};

void PrintTo(const InitCase& c, std::ostream* os) {
    *os << c.name;
}

class Initialisation : public MainWindowTest, public testing::WithParamInterface<InitCase> {};

// The window starts checking, with the log's history shown and the tray icon added; it starts
// hidden (and out of sight) only for the exact setting 1 with a tray host. The check box shows
// the setting, with a log or without one.
TEST_P(Initialisation, StateAfterInitialisation) {
    const InitCase& c = GetParam();
    WriteSettings(c.setting);
    if (c.bLog)
        WriteBytes(m_dir.Path("iplogfile.txt"), kLogLines);
    OverrideTrayHostExists(c.bTrayHost);
    Run([&](CTestChildDlg& dlg) {
        EXPECT_EQ(dlg.m_pWorker, nullptr);
        EXPECT_TRUE(dlg.m_bChecking);
        EXPECT_EQ(dlg.m_nInterval, 30000);
        EXPECT_EQ(dlg.ControlText(IDOK), IDS_BUTTON_CHECKING);
        EXPECT_TRUE(dlg.m_strLastGlobal.IsEmpty());
        EXPECT_TRUE(dlg.m_strLastLocal.IsEmpty());
        EXPECT_TRUE(dlg.m_strSourceURL.IsEmpty());
        EXPECT_EQ(Text(dlg.m_strHistory), c.bLog ? kLogLines : "");
        EXPECT_EQ(dlg.m_nHistoryLines, c.bLog ? 2 : 0);
        EXPECT_EQ(dlg.ControlText(IDC_EDIT_HISTORY), c.bLog ? kLogLines : "");
        EXPECT_EQ(dlg.m_bHideAtStartup, std::string(c.setting) == "1");
        EXPECT_EQ(dlg.Win().IsDlgButtonChecked(IDC_CHECK_HIDESTART), c.nCheckBox);

        // Started hidden, the window is not shown at all, wherever it lies.
        EXPECT_EQ(dlg.Win().IsWindowVisible(), !c.bOffScreen);
        RECT r;
        dlg.GetWindowRect(&r);
        EXPECT_EQ(IsOnScreen(r), !c.bOffScreen);
        EXPECT_EQ(dlg.m_nWindowState, c.bOffScreen ? WINDOW_HIDDEN : WINDOW_SHOWN);

        EXPECT_EQ(dlg.m_nid.cbSize, 488u);
        EXPECT_EQ(dlg.m_nid.hWnd, dlg.m_hWnd);
        EXPECT_EQ(dlg.m_nid.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO);
        EXPECT_EQ(dlg.m_nid.uCallbackMessage, WM_TRAYICON);
        EXPECT_EQ(dlg.m_nid.uTimeout, 1000u);
        EXPECT_STREQ(dlg.m_nid.szInfoTitle, "IP Address");
        EXPECT_STREQ(dlg.m_nid.szInfo, "");
        EXPECT_STREQ(dlg.m_nid.szTip, IDS_APP_CAPTION);
        EXPECT_EQ(TrayTip(dlg), c.bTrayHost ? "ピロネア ver1.6.0.0" : "(waiting for a host)");
        EXPECT_EQ(dlg.s_uTaskbarCreated, RegisterWindowMessage("TaskbarCreated"));
    });
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, Initialisation,
    testing::Values(InitCase{"shown", "0", true, true, false, BST_UNCHECKED},
                    InitCase{"hidden", "1", true, true, true, BST_CHECKED},
                    InitCase{"hidden_without_log", "1", false, true, true, BST_CHECKED},
                    InitCase{"setting_2", "2", true, true, false, BST_UNCHECKED},
                    InitCase{"setting_text", "text", true, true, false, BST_UNCHECKED},
                    InitCase{"hidden_without_tray_host", "1", true, false, false, BST_CHECKED}),
    [](const testing::TestParamInfo<InitCase>& c) { return std::string(c.param.name); });

// The first tick, no sooner than 3 s after the start, makes the worker; its first cycle is
// recorded in the window, the log file, the source URL and the tray.
TEST_F(MainWindowTest, TheFirstTickStartsTheWorkerWhoseReportIsRecorded) {
    WriteBytes(m_dir.Path("iplogfile.txt"), kLogLines);
    Run([&](CTestChildDlg& dlg) {
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(WaitUntil([&] { return dlg.m_nReports >= 1; }));
        EXPECT_GE(clock.elapsed(), 2900); // the timer started a moment before the clock
        ASSERT_NE(dlg.m_pWorker, nullptr);

        const std::string history = Text(dlg.m_strHistory);
        ASSERT_GT(history.size(), kLogLines.size());
        const std::string line = history.substr(0, history.size() - kLogLines.size());
        EXPECT_TRUE(IsStampedLine(line, kAddress, kLocalAddress)) << line;
        EXPECT_EQ(history.substr(line.size()), kLogLines);
        EXPECT_EQ(dlg.m_nHistoryLines, 3);
        EXPECT_EQ(Log(), history);
        EXPECT_EQ(dlg.ControlText(IDC_EDIT_HISTORY), history);
        EXPECT_EQ(dlg.ControlText(IDC_EDIT_SOURCE), kURL1);
        EXPECT_EQ(Text(dlg.m_strLastGlobal), kAddress);
        EXPECT_EQ(Text(dlg.m_strLastLocal), kLocalAddress);

        const std::string balloon = "GlobalIP:" + kAddress + "\r\nLocalIP:" + kLocalAddress;
        EXPECT_EQ(dlg.m_nid.szInfo, balloon);
        EXPECT_EQ(dlg.m_nid.szTip, std::string(IDS_APP_CAPTION) + " \r\n" + balloon);
        EXPECT_EQ(TrayTip(dlg),
                  "ピロネア ver1.6.0.0 \nGlobalIP:" + kAddress + "\nLocalIP:" + kLocalAddress);
        EXPECT_EQ(com.Requests().size(), 1u);
    });
}

// Reports are recorded only when a text longer than 3 bytes changes; a report the worker does
// not make (the first failure in a row) changes nothing either.
TEST_F(MainWindowTest, ReportsAreRecordedByTheChangeRule) {
    const std::string kFailedParse = "\x8E\xE6\x93\xBE\x8E\xB8\x94\x73";
    const std::string kBadPage = "Current IP Address: " + kAddress + " \x82";
    struct Step {
        std::string page;
        bool bRecorded;
        std::string lastGlobal;
    };
    const Step steps[] = {
        {PageFor(kAddress), true, kAddress},
        {PageFor(kAddress), false, kAddress},
        {"<html><body>no address today</body></html>", false, kAddress},
        {kBadPage, false, kAddress},
        {kBadPage, true, kFailedParse},
        {PageFor(kOtherAddress), true, kOtherAddress},
    };
    Run([&](CTestChildDlg& dlg) {
        TakeOverTheTimer(dlg);
        int nLines = 0;
        for (const Step& step : steps) {
            Serve(step.page);
            const std::string before = Text(dlg.m_strHistory);
            ASSERT_TRUE(TickAndWaitForReport(dlg));
            nLines += step.bRecorded ? 1 : 0;
            EXPECT_EQ(dlg.m_nHistoryLines, nLines) << step.page;
            EXPECT_EQ(Text(dlg.m_strLastGlobal), step.lastGlobal) << step.page;
            const std::string history = Text(dlg.m_strHistory);
            if (step.bRecorded)
                EXPECT_TRUE(IsStampedLine(history.substr(0, history.size() - before.size()),
                                          step.lastGlobal, kLocalAddress));
            else
                EXPECT_EQ(history, before);
            EXPECT_EQ(Log(), history);
        }
    });
}

// A history of 4096 lines of the program's kind, at their longest: about 300 KB.
std::string FullHistory() {
    std::string history;
    for (int n = 4096; n > 0; --n)
        history += "2024/03/15 08:07:05" + LineTail("198.51.100." + std::to_string(100 + n % 150),
                                                    "192.168.100." + std::to_string(100 + n % 150));
    return history;
}

// A change recorded at a full history, with memory running out at one allocation of the
// report's handling, each in turn; the handling of the transfers of the whole history included.
// The program goes on every time: a failure in the handler's own steps ends it (in its copies of
// the report, with nothing recorded), a failed transfer makes UpdateData return FALSE (its result
// is not used), and the next report is recorded as usual, the window, its history and the log
// alike.
TEST_F(MainWindowTest, AChangeRecordedWhileMemoryRunsOutAnywhereLeavesTheProgramRunning) {
    WriteBytes(m_dir.Path("iplogfile.txt"), FullHistory());
    Run([&](CTestChildDlg& dlg) {
        TakeOverTheTimer(dlg);
        int nAddress = 0;
        const auto serveNewAddress = [&] {
            const std::string address = "203.0.113." + std::to_string(++nAddress % 250);
            Serve(PageFor(address));
            return address;
        };
        serveNewAddress();
        ASSERT_TRUE(TickAndWaitForReport(dlg));
        ASSERT_GT(Text(dlg.m_strHistory).size(), 280'000u);
        int nNothingRecorded = 0;
        int nControlKept = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n));
            const std::string before = Text(dlg.m_strHistory);
            ASSERT_EQ(dlg.ControlText(IDC_EDIT_HISTORY), before);
            const std::string address = serveNewAddress();
            dlg.m_nFailAllocation = n;
            ASSERT_TRUE(TickAndWaitForReport(dlg));
            const std::string history = Text(dlg.m_strHistory);
            const std::string control = dlg.ControlText(IDC_EDIT_HISTORY);
            const std::string log = Log();
            // Either nothing was recorded, or the new line stands on top of the old lines.
            if (history != before) {
                const std::size_t lineEnd = history.find("\r\n") + 2;
                EXPECT_TRUE(IsStampedLine(history.substr(0, lineEnd), address, kLocalAddress));
                EXPECT_TRUE(before.starts_with(history.substr(lineEnd)));
            }
            EXPECT_TRUE(control == before || control == history);
            EXPECT_TRUE(log == before || log == history);
            if (!dlg.m_bAllocationFailed) {
                EXPECT_NE(history, before);
                EXPECT_EQ(control, history);
                EXPECT_EQ(log, history);
                break;
            }
            if (history == before)
                ++nNothingRecorded;
            else
                nControlKept += control == before ? 1 : 0;

            const std::string next = serveNewAddress();
            ASSERT_TRUE(TickAndWaitForReport(dlg));
            const std::string after = Text(dlg.m_strHistory);
            EXPECT_TRUE(
                IsStampedLine(after.substr(0, after.find("\r\n") + 2), next, kLocalAddress));
            EXPECT_EQ(dlg.ControlText(IDC_EDIT_HISTORY), after);
            EXPECT_EQ(Log(), after);
            ASSERT_LT(n, 200);
        }
        EXPECT_GT(nNothingRecorded, 0); // a copy of the handler's own
        EXPECT_GT(nControlKept, 0);     // the transfer of the new history into its control
    });
}

// A recorded change first reads the controls back: the history control's text and the check
// box as the user left it. A report without a change touches nothing, controls included.
TEST_F(MainWindowTest, ARecordedChangeReadsTheControlsBackFirst) {
    Run([&](CTestChildDlg& dlg) {
        TakeOverTheTimer(dlg);
        ASSERT_TRUE(TickAndWaitForReport(dlg));
        const std::string recorded = Text(dlg.m_strHistory);
        dlg.Win().SetDlgItemText(IDC_EDIT_HISTORY, "kept in the control\r\n");
        dlg.Win().CheckDlgButton(IDC_CHECK_HIDESTART, BST_CHECKED);

        ASSERT_TRUE(TickAndWaitForReport(dlg)); // the same addresses
        EXPECT_EQ(Text(dlg.m_strHistory), recorded);
        EXPECT_EQ(dlg.ControlText(IDC_EDIT_HISTORY), "kept in the control\r\n");
        EXPECT_FALSE(dlg.m_bHideAtStartup);

        Serve(PageFor(kOtherAddress));
        ASSERT_TRUE(TickAndWaitForReport(dlg));
        const std::string history = Text(dlg.m_strHistory);
        EXPECT_TRUE(history.ends_with("\r\nkept in the control\r\n")) << history;
        EXPECT_EQ(dlg.ControlText(IDC_EDIT_HISTORY), history);
        EXPECT_TRUE(dlg.m_bHideAtStartup);
        EXPECT_EQ(dlg.Win().IsDlgButtonChecked(IDC_CHECK_HIDESTART), BST_CHECKED);
        EXPECT_EQ(Settings().find("FIRSTHIDEWINDOW=1"), std::string::npos); // only a click writes
    });
}

// While a cycle hangs the worker is busy, and no tick posts a request; ending the window then
// does not wait for the cycle, and the worker goes.
TEST_F(MainWindowTest, TicksPostNothingWhileTheWorkerIsBusy) {
    com.Serve(Response::Silent());
    org.Serve(Response::Silent());
    QElapsedTimer ending;
    const INT_PTR nResult = Run([&](CTestChildDlg& dlg) {
        dlg.KillTimer(IDT_CHECK);
        dlg.m_nInterval = 20;
        dlg.SendMessage(WM_TIMER, IDT_CHECK);
        ASSERT_NE(dlg.m_pWorker, nullptr);
        const int nTicks = dlg.m_nTicks;
        ASSERT_TRUE(WaitUntil([&] { return dlg.m_nTicks >= nTicks + 10; }));
        EXPECT_TRUE(dlg.m_pWorker->m_bBusy);
        EXPECT_EQ(com.Requests().size(), 1u);
        EXPECT_EQ(dlg.m_nReports, 0);
        ending.start();
        dlg.Click(IDCANCEL);
    });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_LT(ending.elapsed(), 10000); // the hung cycle's limits are 30 s and more
}

// A report that waits in the queue holds the next request back until it has been handled, even
// when the worker is idle by the time of the tick: the next cycle would overwrite what that
// report's handler reads.
TEST_F(MainWindowTest, AWaitingReportHoldsTheNextRequestBack) {
    Run([&](CTestChildDlg& dlg) {
        TakeOverTheTimer(dlg);
        ASSERT_TRUE(TickAndWaitForReport(dlg));
        ASSERT_TRUE(WaitUntil([&] { return !dlg.m_pWorker->m_bBusy; }));
        // As if the worker had posted its report and cleared its busy flag just before this
        // tick read it.
        ::PostMessage(dlg.m_hWnd, WM_CHECKDONE, 0, 0);
        dlg.SendMessage(WM_TIMER, IDT_CHECK);
        const int nReports = dlg.m_nReports;
        ASSERT_TRUE(WaitUntil([&] { return dlg.m_nReports > nReports; }));
        EXPECT_FALSE(com.WaitForRequests(2, 2s));
        ASSERT_TRUE(TickAndWaitForReport(dlg));
        EXPECT_EQ(com.Requests().size(), 2u);
    });
}

// A worker whose thread cannot start is released, and the next tick makes a new one.
TEST_F(MainWindowTest, AWorkerThatCannotStartIsTriedAgainAtTheNextTick) {
    Run([&](CTestChildDlg& dlg) {
        TakeOverTheTimer(dlg);
        ThreadStartFault::Arm();
        dlg.SendMessage(WM_TIMER, IDT_CHECK);
        ThreadStartFault::Disarm();
        EXPECT_EQ(dlg.m_pWorker, nullptr);
        ASSERT_TRUE(TickAndWaitForReport(dlg));
        ASSERT_NE(dlg.m_pWorker, nullptr);
        EXPECT_EQ(dlg.m_nHistoryLines, 1);
    });
}

// Pausing in the first 3 s keeps the worker from being made until the resume; the first
// report after a resume is recorded even with the addresses recorded before the pause.
TEST_F(MainWindowTest, PauseAndResume) {
    Run([&](CTestChildDlg& dlg) {
        dlg.m_nInterval = 50;
        dlg.Click(IDOK);
        EXPECT_FALSE(dlg.m_bChecking);
        EXPECT_EQ(dlg.ControlText(IDOK), IDS_BUTTON_PAUSED);
        EXPECT_FALSE(WaitUntil([&] { return dlg.m_pWorker != nullptr; }, 4s));
        EXPECT_TRUE(com.Requests().empty());

        dlg.Click(IDOK);
        EXPECT_TRUE(dlg.m_bChecking);
        EXPECT_EQ(dlg.ControlText(IDOK), IDS_BUTTON_CHECKING);
        ASSERT_TRUE(WaitUntil([&] { return dlg.m_nHistoryLines == 1; }));

        dlg.Click(IDOK);
        EXPECT_TRUE(dlg.m_strLastGlobal.IsEmpty());
        EXPECT_TRUE(dlg.m_strLastLocal.IsEmpty());
        EXPECT_EQ(dlg.m_nHistoryLines, 1);
        dlg.Click(IDOK);
        ASSERT_TRUE(WaitUntil([&] { return dlg.m_nHistoryLines == 2; }));
        EXPECT_EQ(Text(dlg.m_strLastGlobal), kAddress);
    });
}

TEST_F(MainWindowTest, TheCheckBoxWritesTheSettingAtOnce) {
    Run([&](CTestChildDlg& dlg) {
        dlg.Click(IDC_CHECK_HIDESTART);
        EXPECT_TRUE(dlg.m_bHideAtStartup);
        EXPECT_NE(Settings().find("FIRSTHIDEWINDOW=1\r\n"), std::string::npos) << Settings();
        EXPECT_TRUE(dlg.Win().IsWindowVisible());
        EXPECT_EQ(dlg.m_nWindowState, WINDOW_SHOWN);
        dlg.Click(IDC_CHECK_HIDESTART);
        EXPECT_NE(Settings().find("FIRSTHIDEWINDOW=0\r\n"), std::string::npos) << Settings();
    });
}

// Only the last recorded global text is copied; before a record and after a pause the
// clipboard keeps what it holds.
TEST_F(MainWindowTest, CopyPlacesTheLastRecordedGlobalText) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    Run([&](CTestChildDlg& dlg) {
        TakeOverTheTimer(dlg);
        clipboard->setText(QStringLiteral("kept"));
        dlg.Click(IDC_BUTTON_COPY);
        EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));

        ASSERT_TRUE(TickAndWaitForReport(dlg));
        dlg.Click(IDC_BUTTON_COPY);
        EXPECT_EQ(clipboard->text().toStdString(), kAddress);

        clipboard->setText(QStringLiteral("kept"));
        dlg.Click(IDOK); // pause
        dlg.Click(IDC_BUTTON_COPY);
        EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
    });
}

} // namespace
} // namespace ui_test
