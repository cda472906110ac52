#include "app/CVelmApp.h"

#include "app/CVelmDlg.h"
#include "platform/app/AfxMessageBox.h"
#include "platform/files/ExecutablePath.h"
#include "platform/gui/Resources.h"
#include "platform/gui/SingleInstance.h"
#include "res/ResourceTables.h"
#include "res/Texts.h"

#include <cstdlib>
#include <string>

// The one application object, constructed before main runs.
CVelmApp theApp;

namespace {

// A start that ends without a window of its own, and without a copy that brought one forward,
// would otherwise leave the user with nothing.
void WarnNotStarted(const CString& folder, FolderHold hold) {
    CString text;
    text.Format(hold == FolderHold::Elsewhere ? IDS_FOLDER_HELD_ELSEWHERE
                                              : IDS_FOLDER_HOLDER_SILENT,
                GetDisplayPath(folder).GetString());
    AfxMessageBox(text.GetString(), MB_OK);
}

} // namespace

// Always FALSE: the program's whole run takes place inside the host's modal run. A second start
// from the same folder leaves the files, the log above all, to the first copy, before touching
// any of them.
// One copy per folder is this program's own rule: two copies would each rewrite the one log.
BOOL CVelmApp::InitInstance() {
    AfxSetResourceHandle(kResources);
    const CString folder = GetDirectoryPart(GetExecutablePath());
    const FolderHold hold = HoldFolder(std::string(folder.View()));
    if (hold != FolderHold::Held) {
        m_bNotStarted = hold != FolderHold::HandedOver;
        if (m_bNotStarted)
            WarnNotStarted(folder, hold);
        return FALSE;
    }
    SetupFiles();
    CVelmDlg dlg(GetLogPath());
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}

int CVelmApp::ExitInstance() {
    const int status = CAppFiles::ExitInstance();
    return m_bNotStarted ? EXIT_FAILURE : status;
}
