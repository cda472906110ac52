#include "platform/gui/SessionEnd.h"

#include "platform/app/CWinApp.h"
#include "platform/gui/CWnd.h"

#include <cstdio>
#include <cstdlib>

// The modal runs on the stack below the caller are never returned to: the system would not
// wait for them to unwind.
void EndRunForSession() {
    static bool bEnding = false;
    if (bEnding)
        return;
    bEnding = true;
    CWnd::DestroyAllWindows();
    CWinApp* app = AfxGetApp();
    const int status = app ? app->ExitInstance() : EXIT_SUCCESS;
    std::fflush(nullptr);
    std::_Exit(status);
}
