#pragma once

#include "records/CAppFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHttpServer.h"
#include "ui/CChildDlg.h"
#include "worker/CGetIPAddressThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class DialogWindowQt;
class DialogWindow;

namespace ui_test {

using namespace std::chrono_literals;

inline const std::string kURL1 = "http://checkip.dyndns.com/cgi-bin/check_ip.cgi";
inline const std::string kAddress = "203.0.113.7";
inline const std::string kOtherAddress = "198.51.100.4";
inline const std::string kLocalAddress = "192.168.1.20";
// The dialog's result when a test leaves it running at the end of its script.
inline constexpr int kLeftRunning = 77;

std::string PageFor(const std::string& address);

// The main window, with its members in reach and what it saw counted.
class CTestChildDlg : public CChildDlg {
public:
    using CChildDlg::CChildDlg;
    using CChildDlg::CopyGlobalToClipboard;
    using CChildDlg::m_bChecking;
    using CChildDlg::m_bHideAtStartup;
    using CChildDlg::m_btnCheck;
    using CChildDlg::m_nHistoryLines;
    using CChildDlg::m_nid;
    using CChildDlg::m_nInterval;
    using CChildDlg::m_nWindowState;
    using CChildDlg::m_pWorker;
    using CChildDlg::m_strHistory;
    using CChildDlg::m_strLastGlobal;
    using CChildDlg::m_strLastLocal;
    using CChildDlg::m_strSourceURL;
    using CChildDlg::s_uTaskbarCreated;
    using CChildDlg::UpdateTrayInfo;

    DialogWindow& Win() const { return *Window(); }
    // The window as Qt sees it.
    DialogWindowQt& Widget() const;
    std::string ControlText(int id) const;
    void Click(int id);

    // Runs once the modal loop runs.
    std::function<void(CTestChildDlg&)> m_inLoop;
    // Reports handled and ticks seen.
    int m_nReports = 0;
    int m_nTicks = 0;
    bool m_bExitCommand = false;
    bool m_bVisibleAtDestroy = false;
    DWORD m_nWorkerThreadID = 0;
    // Set before a report arrives: the report is then handled with the n-th allocation from its
    // start failing (MemoryFault), and whether that allocation came is kept. Reset as the report
    // is handled.
    int m_nFailAllocation = 0;
    bool m_bAllocationFailed = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
};

// Spins Qt's event loop until `done` or the limit; false on the limit.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s);

// The program's files in a fresh directory, as if its executable lay there; both check hosts
// routed to local servers, the host name resolving to kLocalAddress; a tray host present.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a main window modally, `dlg` or else one of its own; `script` runs inside its modal
    // loop. A window the script leaves running is ended with kLeftRunning.
    INT_PTR Run(const std::function<void(CTestChildDlg&)>& script, CTestChildDlg* pDlg = nullptr);

    // The check timer's tick, once the worker is idle and no report waits.
    void Tick(CTestChildDlg& dlg);
    // Ticks by hand from now on; `Tick` is the only source of requests.
    static void TakeOverTheTimer(CTestChildDlg& dlg);
    // The next report after a tick by hand.
    bool TickAndWaitForReport(CTestChildDlg& dlg);
    void Serve(const std::string& page);
    void WriteSettings(const std::string& hideAtStartup);
    // The log path, as the program hands it to its main window.
    CString LogPath() const { return m_app.GetLogPath(); }

    std::string Settings() const { return ReadBytes(m_dir.Path("appini.ini")); }
    std::string Log() const { return ReadBytes(m_dir.Path("iplogfile.txt")); }

    TempDir m_dir;
    CAppFiles m_app;
    test_support::TestHttpServer com;
    test_support::TestHttpServer org;
    std::vector<DWORD> m_workerThreads;
};

} // namespace ui_test
