#include "app/CVelmApp.h"

#include "app/CVelmDlg.h"
#include "platform/gui/Resources.h"
#include "res/ResourceTables.h"

// The one application object, constructed before main runs.
CVelmApp theApp;

// Always FALSE: the program's whole run takes place inside the host's modal run.
BOOL CVelmApp::InitInstance() {
    AfxSetResourceHandle(kResources);
    SetupFiles();
    CVelmDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
