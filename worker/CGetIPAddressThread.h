#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinDef.h"
#include "platform/thread/CWinThread.h"

#include <atomic>

// Check request, main window to the worker thread; lParam: the window to report to.
inline constexpr UINT WM_STARTCHECK = WM_APP + 0x102;
// A check cycle finished, worker to the window named by the last request.
inline constexpr UINT WM_CHECKDONE = WM_APP + 0x103;

// The check worker: runs the address checks on a thread of its own, the first as soon as the
// thread starts, each later one on WM_STARTCHECK. Its members hold the outcome of the last
// cycle for the main window, which reads them while handling WM_CHECKDONE.
class CGetIPAddressThread : public CWinThread {
    DECLARE_DYNCREATE(CGetIPAddressThread)

public:
    CGetIPAddressThread();

    BOOL InitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;

    CString GetSourceURL() const;

    // Read by the user-interface thread while a cycle may be writing it.
    std::atomic<BOOL> m_bBusy;
    BOOL m_bReport;
    CString m_strGlobalIP;
    CString m_strLocalIP;
    CString m_strSourceURL;
    HWND m_hTargetWnd;
    int m_nFailCount;

protected:
    void DoCheck();
    BOOL CountFailure(int nCode);
    void OnStartCheck(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
