#include "platform/app/CWinApp.h"
#include "platform/gui/DesktopSession.h"

#include <cstdlib>

// The program's entry, as the framework's: the one application object, made before main, does
// the program's work in InitInstance. Windows links it as a windows program, so no console
// comes with it.
int main(int argc, char** argv) {
    DesktopSession session(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app)
        return EXIT_FAILURE;
    // Every window of the program runs modally inside InitInstance, which then returns FALSE;
    // the application message loop that would follow TRUE is not offered.
    app->InitInstance();
    return app->ExitInstance();
}
