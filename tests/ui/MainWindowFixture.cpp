/*
 * Drives the program's main window from inside a test. SetUp points the files, check hosts, tray
 * and name service at local ones; Run opens the dialog, whose OnInitDialog queues the test's
 * script into the modal loop. WindowProc counts ticks and reports around the window's own
 * handling, and the waiting helpers poll those counts. Run also collects the worker thread ids
 * that TearDown waits for.
 */
#include "tests/ui/MainWindowFixture.h"

#include "tests/support/seams/MemoryFault.h"
#include "tests/support/seams/ExecutablePathOverride.h"
#include "platform/gui/DialogWindow.h"
#include "platform/gui/linux/tray/TrayHosts.h"
#include "platform/gui/linux/dialog/DialogWindow.h"
#include "tests/support/seams/TrayHostOverride.h"
#include "platform/gui/DesktopSession.h"
#include "tests/support/seams/NetTestSeams.h"
#include "platform/thread/ThreadState.h"
#include "platform/thread/UiQueue.h"
#include "res/Resource.h"
#include "tests/support/CheckHosts.h"
#include "tests/support/RefusingPort.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QTimer>

namespace ui_test {

namespace {

// The program's own desktop session, on the platform CTest names (offscreen). Never destroyed:
// Qt's application object must not end among the static destructors.
void EnsureDesktop() {
    // Static, because Qt keeps references to argc and argv for as long as the application object
    // lives.
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    static const DesktopSession* const session = new DesktopSession(argc, argv);
    (void)session;
}

// Between tests both check hosts lead to a refusing port, never to the real hosts: a stopped
// worker may still be on its way out.
void RouteToNowhere() {
    static const test_support::RefusingPort* const nowhere = new test_support::RefusingPort;
    test_support::RouteCheckHosts(nowhere->Port(), nowhere->Port());
}

} // namespace

std::string PageFor(const std::string& address) {
    return "<html><body>Current IP Address: " + address + "</body></html>\r\n";
}

std::string CTestChildDlg::ControlText(int id) const {
    return Window()->GetDlgItemText(id);
}

DialogWindowQt& CTestChildDlg::Widget() const {
    return static_cast<DialogWindowQt&>(*Window());
}

void CTestChildDlg::Click(int id) {
    qobject_cast<QAbstractButton*>(Widget().Control(id))->click();
}

LRESULT CTestChildDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER)
        ++m_nTicks;
    if (message == WM_COMMAND && (wParam == IDCANCEL || wParam == ID_TRAY_EXIT))
        m_bExitCommand = true;
    if (message == WM_DESTROY) {
        // Read before the base class handles the message, while the window and its worker are
        // still there to ask.
        m_bVisibleAtDestroy = Window()->IsWindowVisible();
        if (m_pWorker)
            m_nWorkerThreadID = m_pWorker->m_nThreadID;
    }
    // Kept in a local, since the count is reset below. With m_nFailAllocation at 3, two
    // allocations of the handling succeed and the third fails.
    const bool bFault = message == WM_CHECKDONE && m_nFailAllocation > 0;
    if (bFault)
        MemoryFault::FailNthAllocation(m_nFailAllocation);
    const LRESULT result = CChildDlg::WindowProc(message, wParam, lParam);
    if (bFault) {
        // Must be asked before Disarm. Still pending means the handling made fewer than n
        // allocations, which is how a test stepping n upwards knows it is done.
        m_bAllocationFailed = !MemoryFault::NthAllocationPending();
        MemoryFault::Disarm();
        m_nFailAllocation = 0;
    }
    // Counted after the handling, so whoever waits on the count finds the report's effects in
    // place.
    if (message == WM_CHECKDONE)
        ++m_nReports;
    return result;
}

BOOL CTestChildDlg::OnInitDialog() {
    const BOOL bResult = CChildDlg::OnInitDialog();
    // A zero timer fires only once the event loop runs, so the script finds the window fully
    // initialised.
    QTimer::singleShot(0, [this] {
        if (m_inLoop)
            m_inLoop(*this);
        // A script that already gave an exit command keeps that command's result, such as
        // IDCANCEL.
        if (!m_bExitCommand)
            EndDialog(kLeftRunning);
    });
    return bResult;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    poll.start(5);
    loop.exec();
    // Asked afresh, so a condition met between the last poll and the limit still counts as
    // success.
    return done();
}

void MainWindowTest::SetUp() {
    EnsureDesktop();
    // Comes before SetupFiles, so that the program's files land in the test's own directory.
    OverrideExecutablePath(m_dir.Path("pironea").c_str());
    m_app.SetupFiles();
    OverrideTrayHostExists(true);
    test_support::RouteCheckHosts(com.Port(), org.Port());
    Serve(PageFor(kAddress));
    NetTestSeams::InjectNameService({"pironea-test", {{192, 168, 1, 20}}, {}});
}

void MainWindowTest::TearDown() {
    // The stopped workers end by themselves; none may outlive the routes to the local servers.
    for (DWORD id : m_workerThreads)
        EXPECT_TRUE(WaitUntil([id] { return !ThreadState::Find(id); })) << "worker " << id;
    RouteToNowhere();
    OverrideTrayHostExists(std::nullopt);
    OverrideExecutablePath(nullptr);
}

INT_PTR MainWindowTest::Run(const std::function<void(CTestChildDlg&)>& script,
                            CTestChildDlg* pDlg) {
    CTestChildDlg own(LogPath());
    CTestChildDlg& dlg = pDlg ? *pDlg : own;
    dlg.m_inLoop = script;
    const INT_PTR nResult = dlg.DoModal();
    // Zero means the window was destroyed without a worker.
    if (dlg.m_nWorkerThreadID)
        m_workerThreads.push_back(dlg.m_nWorkerThreadID);
    return nResult;
}

void MainWindowTest::Tick(CTestChildDlg& dlg) {
    EXPECT_TRUE(WaitUntil([&] {
        // Without a worker there is nothing to wait for: this tick is the one that makes it.
        return !dlg.m_pWorker ||
               (!dlg.m_pWorker->m_bBusy && !UiQueue::HasPostedMessage(dlg.m_hWnd, WM_CHECKDONE));
    }));
    dlg.SendMessage(WM_TIMER, IDT_CHECK);
}

void MainWindowTest::TakeOverTheTimer(CTestChildDlg& dlg) {
    dlg.KillTimer(IDT_CHECK);
    // A tick starts the timer again at this interval, so killing it is not enough; an hour
    // outlasts any test.
    dlg.m_nInterval = 3600 * 1000;
}

bool MainWindowTest::TickAndWaitForReport(CTestChildDlg& dlg) {
    Tick(dlg);
    // Read after Tick, whose wait may itself handle an earlier report; that one must not pass for
    // the new one.
    const int nReports = dlg.m_nReports + 1;
    return WaitUntil([&] { return dlg.m_nReports >= nReports; });
}

void MainWindowTest::Serve(const std::string& page) {
    // Both hosts give the same page, so the result does not depend on which one the worker asks.
    com.Serve(test_support::Response::Page(page));
    org.Serve(test_support::Response::Page(page));
}

void MainWindowTest::WriteSettings(const std::string& hideAtStartup) {
    // The value is written as given, so tests can also try settings such as 2 or text.
    WriteBytes(m_dir.Path("appini.ini"), "[FRAME]\r\nFIRSTHIDEWINDOW=" + hideAtStartup + "\r\n");
}

} // namespace ui_test
