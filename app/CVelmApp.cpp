#include "app/CVelmApp.h"

#include "app/CVelmDlg.h"
#include "platform/files/ExecutablePath.h"
#include "platform/gui/Resources.h"
#include "platform/gui/SingleInstance.h"
#include "res/ResourceTables.h"

#include <string>

// The one application object, constructed before main runs.
CVelmApp theApp;

// Always FALSE: the program's whole run takes place inside the host's modal run. A second start
// from the same folder leaves the files, the log above all, to the first copy, before touching
// any of them.
BOOL CVelmApp::InitInstance() {
    AfxSetResourceHandle(kResources);
    if (!HoldFolder(std::string(GetDirectoryPart(GetExecutablePath()).View())))
        return FALSE;
    SetupFiles();
    CVelmDlg dlg(GetLogPath());
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
