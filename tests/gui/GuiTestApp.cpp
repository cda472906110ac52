#include "tests/gui/GuiTestApp.h"

#include "platform/gui/GuiApplication.h"

void EnsureGuiApp() {
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's application object must not end among the static destructors.
    static const GuiApplication* const app = new GuiApplication(argc, argv);
    (void)app;
}
