/*
 * Forwards a button's caption to and from its dialog. The object keeps only the dialog's address
 * and the control's id, so the dialog must outlive its use.
 */
#include "platform/gui/CButton.h"

#include "platform/core/Exceptions.h"
#include "platform/gui/DialogWindow.h"

#include <new>
#include <string>

BOOL CButton::SubclassDlgItem(int id, DialogWindow& parent) {
    if (m_pParent || !parent.HasControl(id))
        return FALSE;
    m_pParent = &parent;
    m_nID = id;
    return TRUE;
}

void CButton::SetWindowText(const char* text) {
    // A null text clears the caption.
    if (m_pParent)
        m_pParent->SetDlgItemText(m_nID, text ? text : "");
}

void CButton::GetWindowText(CString& text) const {
    std::string caption;
    try {
        if (m_pParent)
            caption = m_pParent->GetDlgItemText(m_nID);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    text = CString(caption);
}
