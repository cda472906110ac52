/*
 * Moves data between a dialog's controls and the members of a class, one control per call.
 * DDX_Text and DDX_Check take their direction from m_bSaveAndValidate. Each exchange gets the
 * dialog through PrepareCtrl, which first checks that the control exists.
 */
#include "platform/gui/DDX.h"

#include "platform/core/Exceptions.h"
#include "platform/gui/DialogWindow.h"

#include <new>
#include <string>

namespace {

DialogWindow& PrepareCtrl(CDataExchange* pDX, int nIDC) {
    if (!pDX->m_pDlgWnd->HasControl(nIDC))
        pDX->Fail();
    return *pDX->m_pDlgWnd;
}

} // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CButton& rControl) {
    DialogWindow& dialog = PrepareCtrl(pDX, nIDC);
    if (!rControl.IsAttached())
        rControl.SubclassDlgItem(nIDC, dialog);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    DialogWindow& dialog = PrepareCtrl(pDX, nIDC);
    if (pDX->m_bSaveAndValidate) {
        // Read into a local, so that running out of memory here leaves `value` untouched.
        std::string text;
        try {
            text = dialog.GetDlgItemText(nIDC);
        } catch (const std::bad_alloc&) {
            throw CMemoryException();
        }
        value = CString(text);
    } else if (!dialog.SetDlgItemText(nIDC, value.View())) {
        throw CMemoryException(); // the control exists: only memory can have failed
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    DialogWindow& dialog = PrepareCtrl(pDX, nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(dialog.IsDlgButtonChecked(nIDC));
    else
        dialog.CheckDlgButton(nIDC, static_cast<UINT>(value));
}
