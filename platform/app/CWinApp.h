#pragma once

#include "platform/core/WinDef.h"

class CWnd;

// The application object: one per program, reachable through AfxGetApp() while it lives.
// Its settings are integers in the INI file named by m_pszProfileName.
class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    // `defaultValue` also while no settings file is named.
    int GetProfileInt(const char* section, const char* key, int defaultValue) const;
    // The value as decimal text; FALSE when it cannot be written or no settings file is named.
    BOOL WriteProfileInt(const char* section, const char* key, int value) const;

    // Full path of the settings file, allocated with malloc and owned by the application
    // object; null while none is named.
    char* m_pszProfileName = nullptr;
    CWnd* m_pMainWnd = nullptr;
};

// The application object, or null when there is none.
CWinApp* AfxGetApp();
