/*
 * Runs a modal dialog from its template to its result. Commands reach OnOK or OnCancel through the
 * message map, and both finish through EndDialog, which stops the loop DoModal waits in.
 */
#include "platform/gui/CDialog.h"

#include "platform/app/CWinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
    if (!CreateFromTemplate(m_nIDTemplate, HasOwner()))
        return -1;
    SendMessage(WM_CREATE);
    // The result needs no test: a failed transfer has already called EndDialog(-1), which the loop
    // then returns.
    OnInitDialog();
    const int nResult = Window()->RunModalLoop();
    DestroyWindow();
    return nResult;
}

bool CDialog::HasOwner() const {
    const CWinApp* app = AfxGetApp();
    const CWnd* pOwner = m_pParentWnd ? m_pParentWnd : (app ? app->m_pMainWnd : nullptr);
    // A dialog that is itself the main window must not become its own owner.
    return pOwner && pOwner != this && pOwner->m_hWnd;
}

void CDialog::EndDialog(int nResult) {
    if (Window())
        Window()->EndModalLoop(nResult);
}

BOOL CDialog::OnInitDialog() {
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Sent as a command, so that a derived class's OnCancel handles the close box too.
    if (message == WM_CLOSE)
        return SendMessage(WM_COMMAND, IDCANCEL);
    return CWnd::DefWindowProc(message, wParam, lParam);
}
