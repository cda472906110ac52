#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/WinDef.h"

class DialogWindow;

// Raised by data exchange when a transfer fails; UpdateData turns it into FALSE.
class CUserException : public CException {};

// One run of data exchange between a dialog's members and its controls.
class CDataExchange {
public:
    CDataExchange(DialogWindow& dialog, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(&dialog) {}

    // Throws CUserException.
    [[noreturn]] void Fail() { throw CUserException(); }

    BOOL m_bSaveAndValidate; // TRUE: controls to members; FALSE: members to controls
    DialogWindow* m_pDlgWnd;
};
