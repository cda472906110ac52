#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinDef.h"

class DialogWindow;

// A button of a dialog, bound to its control by data exchange.
class CButton {
public:
    // Binds the object to control `id` of `parent`; FALSE when there is no such control or the
    // object is bound already.
    BOOL SubclassDlgItem(int id, DialogWindow& parent);
    bool IsAttached() const { return m_pParent != nullptr; }

    // Nothing happens while the object is not bound. The caption stays as it was when memory
    // runs out; a read then throws CMemoryException.
    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;

private:
    DialogWindow* m_pParent = nullptr;
    int m_nID = 0;
};
