#include "app/CVelmApp.h"

#include "app/CVelmDlg.h"

// The one application object, constructed before main runs.
CVelmApp theApp;

// Always FALSE: the program's whole run takes place inside the host's modal run.
BOOL CVelmApp::InitInstance() {
    SetupFiles();
    CVelmDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
