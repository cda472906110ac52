#pragma once

#include "platform/gui/CDialog.h"
#include "platform/core/CString.h"
#include "platform/gui/IconResource.h"

// The host window: never shown. It runs the main window modally inside its own initialisation
// and ends with the main window's result. As the application's main window it owns the main
// window, which therefore has no taskbar entry. It hands the main window the log path.
class CVelmDlg : public CDialog {
public:
    explicit CVelmDlg(CString logPath, CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;

    HICON m_hIcon;
    CString m_strLogPath;
};
