#pragma once

#include "platform/gui/CWnd.h"

// A modal dialog made from a template of the resources. Button 1 and Enter arrive as the
// command IDOK, Esc and the close box as IDCANCEL; the class's map sends them to OnOK and
// OnCancel.
class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Creates the window, sends WM_CREATE, runs OnInitDialog and the modal loop, destroys the
    // window and returns the value given to EndDialog; -1 when the window cannot be created.
    // A dialog without a parent is owned by the application's main window, if that has a
    // window.
    virtual INT_PTR DoModal();
    // Ends the modal loop with `nResult`. Called during OnInitDialog, the window is never shown
    // and DoModal returns at once.
    void EndDialog(int nResult);

    // Moves the members into the controls; when that fails the dialog ends with -1.
    virtual BOOL OnInitDialog();

protected:
    // The controls into the members, and only when that succeeds EndDialog(IDOK).
    virtual void OnOK();
    // EndDialog(IDCANCEL).
    virtual void OnCancel();
    // WM_CLOSE without a handler of its own cancels the dialog.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool HasOwner() const;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()
};
