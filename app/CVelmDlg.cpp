#include "app/CVelmDlg.h"

#include "platform/gui/Resources.h"
#include "res/Resource.h"
#include "ui/CChildDlg.h"

#include <utility>

CVelmDlg::CVelmDlg(CString logPath, CWnd* pParent)
    : CDialog(IDD_HOST, pParent), m_hIcon(LoadIcon(IDR_MAINFRAME)),
      m_strLogPath(std::move(logPath)) {}

// Ended before its initialisation returns, the host's modal loop never starts and its window is
// never shown.
BOOL CVelmDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    CChildDlg dlg(m_strLogPath);
    const INT_PTR nResult = dlg.DoModal();
    EndDialog(static_cast<int>(nResult));
    return TRUE;
}
