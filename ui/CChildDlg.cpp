#include "ui/CChildDlg.h"

#include "platform/app/AfxMessageBox.h"
#include "platform/app/CWinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DDX.h"
#include "platform/gui/GlobalMemory.h"
#include "platform/gui/TrayHost.h"
#include "platform/thread/UiQueue.h"
#include "res/Resource.h"
#include "res/Texts.h"
#include "worker/CGetIPAddressThread.h"

#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr char kSection[] = "FRAME";
constexpr char kHideAtStartup[] = "FIRSTHIDEWINDOW";
constexpr UINT kFirstTickMs = 3000;
constexpr int kIntervalMs = 30000;
constexpr UINT kResumeTickMs = 1;

} // namespace

BEGIN_MESSAGE_MAP(CChildDlg, CDialog)
ON_WM_DESTROY()
ON_COMMAND(ID_TRAY_EXIT, OnTrayExit)
ON_COMMAND(ID_TRAY_VERSION, OnTrayVersion)
ON_WM_TIMER()
ON_WM_CLOSE()
ON_COMMAND(IDC_BUTTON_HIDE, OnClose)
ON_MESSAGE_VOID(WM_CHECKDONE, OnCheckDone)
ON_COMMAND(IDC_CHECK_HIDESTART, OnHideAtStartup)
ON_COMMAND(IDC_BUTTON_COPY, CopyGlobalToClipboard)
END_MESSAGE_MAP()

CChildDlg::CChildDlg(CString logPath, CWnd* pParent)
    : CDialog(IDD_CHECKER, pParent), CChangeHistory(std::move(logPath)) {}

void CChildDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnCheck);
    DDX_Text(pDX, IDC_EDIT_HISTORY, m_strHistory);
    DDX_Text(pDX, IDC_EDIT_SOURCE, m_strSourceURL);
    DDX_Check(pDX, IDC_CHECK_HIDESTART, m_bHideAtStartup);
}

BOOL CChildDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    InitTrayIcon();
    m_nWindowState = WINDOW_SHOWN;
    if (AfxGetApp()->GetProfileInt(kSection, kHideAtStartup, 0) == 1) {
        MoveOffScreen();
        m_bHideAtStartup = TRUE;
    }
    m_pWorker = nullptr;
    m_bChecking = FALSE;
    m_strLastGlobal.Empty();
    m_strLastLocal.Empty();
    m_nHistoryLines = 0;
    m_strHistory.Empty();
    m_strSourceURL.Empty();
    m_btnCheck.SetWindowText(IDS_BUTTON_CHECKING);
    // Mended: the controls are refreshed after a failed load too (the history is empty then),
    // so that on a first start the box shows the setting and the first recorded change does not
    // read a clear box back into it.
    LoadHistory(m_strHistory);
    UpdateData(FALSE);
    m_nInterval = kIntervalMs;
    SetTimer(IDT_CHECK, kFirstTickMs);
    m_bChecking = TRUE;
    return TRUE;
}

void CChildDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != IDT_CHECK)
        return;
    KillTimer(IDT_CHECK);
    if (!m_pWorker) {
        StartWorker();
    } else if (!m_pWorker->m_bBusy && !UiQueue::HasPostedMessage(m_hWnd, WM_CHECKDONE)) {
        // m_bBusy is read first: the worker posts its report before it clears the flag, so an
        // idle worker whose report still waits in the queue is seen here, and the next cycle
        // cannot overwrite what that report's handler is about to read.
        PostThreadMessage(m_pWorker->m_nThreadID, WM_STARTCHECK, 0,
                          reinterpret_cast<LPARAM>(m_hWnd));
    }
    SetTimer(IDT_CHECK, static_cast<UINT>(m_nInterval));
}

// Its first cycle runs as soon as the thread starts; a worker that cannot be made or started
// leaves nothing behind, and the next tick tries again.
void CChildDlg::StartWorker() {
    CGetIPAddressThread* pWorker = nullptr;
    try {
        pWorker =
            static_cast<CGetIPAddressThread*>(RUNTIME_CLASS(CGetIPAddressThread)->CreateObject());
        m_pWorker = pWorker;
        if (pWorker) {
            pWorker->m_hTargetWnd = m_hWnd;
            if (pWorker->CreateThread(0, 0, nullptr))
                return;
        }
    } catch (const CException&) {
    }
    if (pWorker)
        pWorker->Delete();
    m_pWorker = nullptr;
}

void CChildDlg::OnOK() {
    if (m_bChecking) {
        KillTimer(IDT_CHECK);
        m_bChecking = FALSE;
        m_strLastGlobal.Empty();
        m_strLastLocal.Empty();
        m_btnCheck.SetWindowText(IDS_BUTTON_PAUSED);
    } else {
        SetTimer(IDT_CHECK, kResumeTickMs);
        m_bChecking = TRUE;
        m_btnCheck.SetWindowText(IDS_BUTTON_CHECKING);
    }
}

void CChildDlg::OnCheckDone() {
    if (!m_pWorker)
        return;
    try {
        if (!m_pWorker->m_bReport)
            return;
        const CString strGlobal = m_pWorker->m_strGlobalIP;
        const CString strLocal = m_pWorker->m_strLocalIP;
        if (!IsAddressChange(strGlobal, strLocal))
            return;
        UpdateData(TRUE);
        AppendHistoryLine(strGlobal, strLocal);
        m_strLastGlobal = strGlobal;
        m_strLastLocal = strLocal;
        SaveHistory(m_strHistory);
        m_strSourceURL = m_pWorker->GetSourceURL();
        UpdateTrayInfo(m_strLastGlobal, m_strLastLocal);
        UpdateData(FALSE);
        WarnOnceIfHistoryNotKept();
    } catch (const CException&) {
    } catch (const std::bad_alloc&) {
        // As CMemoryException: memory ran out in a step that does not say so in the framework's
        // terms (a history line's text is made with the standard library).
    }
}

void CChildDlg::OnHideAtStartup() {
    UpdateData(TRUE);
    AfxGetApp()->WriteProfileInt(kSection, kHideAtStartup, m_bHideAtStartup);
}

void CChildDlg::CopyGlobalToClipboard() {
    if (m_strLastGlobal.IsEmpty())
        return;
    if (!OpenClipboard())
        return;
    const std::size_t nBytes = static_cast<std::size_t>(m_strLastGlobal.GetLength()) + 1;
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, nBytes);
    if (!hMem) {
        CloseClipboard();
        return;
    }
    std::memcpy(GlobalLock(hMem), m_strLastGlobal.GetString(), nBytes);
    GlobalUnlock(hMem);
    EmptyClipboard();
    // From here on the clipboard owns the memory, unless it refused it.
    if (!SetClipboardData(CF_TEXT, hMem))
        GlobalFree(hMem);
    CloseClipboard();
}

// Linux: a desktop without a tray host could not bring a hidden window back, so there the
// close box and the hide button minimise it instead; it keeps its taskbar entry meanwhile.
void CChildDlg::OnClose() {
    if (m_nWindowState != WINDOW_HIDDEN && !TrayHostExists())
        ShowWindow(SW_MINIMIZE);
    else
        ToggleWindow();
}

void CChildDlg::OnTrayVersion() {
    AfxMessageBox(IDS_APP_CAPTION, MB_OK);
}

void CChildDlg::OnTrayExit() {
    CDialog::OnOK();
}

void CChildDlg::OnCancel() {
    CDialog::OnCancel();
}

// The stop does not wait for a cycle in progress: the thread deletes the worker once it is
// back from its work, and posts nothing more.
void CChildDlg::OnDestroy() {
    RemoveTrayIcon();
    if (m_pWorker) {
        m_pWorker->Delete();
        m_pWorker = nullptr;
    }
}
