/*
 * Runs one address check when the thread starts and another for each WM_STARTCHECK that the
 * message loop dispatches. DoCheck probes the global address, then the local one, stores the
 * results in members and posts WM_CHECKDONE to the target window. The message is posted even when
 * there is nothing new to report, so the receiver has to look at m_bReport.
 */
#include "worker/CGetIPAddressThread.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ThreadStop.h"
#include "probe/CIPAddress.h"
#include "probe/ProbeResult.h"
#include "res/Texts.h"

IMPLEMENT_DYNCREATE(CGetIPAddressThread, CWinThread)

BEGIN_MESSAGE_MAP(CGetIPAddressThread, CWinThread)
ON_THREAD_MESSAGE(WM_STARTCHECK, OnStartCheck)
END_MESSAGE_MAP()

namespace {

const char* FailureText(int nCode) {
    switch (nCode) {
    case PROBE_PARSE_FAILED:
        return IDS_FAILED_PARSE;
    case PROBE_NO_SESSION:
        return IDS_FAILED_NO_SESSION;
    case PROBE_NO_CONNECTION:
        return IDS_FAILED_NO_CONNECTION;
    default:
        return IDS_FAILED_OTHER;
    }
}

} // namespace

CGetIPAddressThread::CGetIPAddressThread()
    : m_bBusy(FALSE), m_bReport(FALSE), m_hTargetWnd(nullptr), m_nFailCount(0) {
    m_bAutoDelete = TRUE;
}

BOOL CGetIPAddressThread::InitInstance() {
    return TRUE;
}

int CGetIPAddressThread::Run() {
    // Runs before the message loop, so a WM_STARTCHECK posted meanwhile waits until this check
    // ends.
    DoCheck();
    return CWinThread::Run();
}

BOOL CGetIPAddressThread::OnIdle(LONG lCount) {
    return CWinThread::OnIdle(lCount);
}

int CGetIPAddressThread::ExitInstance() {
    return CWinThread::ExitInstance();
}

CString CGetIPAddressThread::GetSourceURL() const {
    return m_strSourceURL;
}

void CGetIPAddressThread::OnStartCheck(WPARAM, LPARAM lParam) {
    // Taken even when busy: DoCheck reads the target only at its end.
    m_hTargetWnd = reinterpret_cast<HWND>(lParam);
    if (!m_bBusy)
        DoCheck();
}

void CGetIPAddressThread::DoCheck() {
    m_bBusy = TRUE;
    m_bReport = FALSE;
    try {
        CString strGlobal;
        CString strLocal;
        CIPAddress probe;
        const int nCode = probe.GetGlobalAddress(strGlobal);
        // A stop cuts the cycle short after each blocking step. The object then waits only for
        // its thread to delete it: nobody reads the members any more.
        if (ThreadStop::Requested())
            return;
        if (nCode == PROBE_OK) {
            m_bReport = TRUE;
            m_strGlobalIP = strGlobal;
            m_nFailCount = 0;
        } else {
            m_bReport = CountFailure(nCode);
        }
        m_strSourceURL = probe.GetSourceURL();
        const BOOL bLocal = probe.GetLocalAddress(strLocal);
        if (ThreadStop::Requested())
            return;
        // A failed local lookup keeps the previous local address.
        if (bLocal)
            m_strLocalIP = strLocal;
        if (m_hTargetWnd)
            PostMessage(m_hTargetWnd, WM_CHECKDONE, 0, 0);
    } catch (const CException&) {
        // May already be TRUE from the global probe; this path posts no WM_CHECKDONE.
        m_bReport = FALSE;
    }
    m_bBusy = FALSE;
}

// Reports every second failure in a row, with the failure text in place of the address. Failure 1
// makes the count 1 and stays silent; failure 2 reports and resets it to 0, so failure 3 is silent
// again. A success in between also resets it.
BOOL CGetIPAddressThread::CountFailure(int nCode) {
    if (++m_nFailCount < 2)
        return FALSE;
    m_strGlobalIP = FailureText(nCode);
    m_nFailCount = 0;
    return TRUE;
}
