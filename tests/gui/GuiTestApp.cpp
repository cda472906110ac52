#include "tests/gui/GuiTestApp.h"

#include "platform/gui/Resources.h"
#include "platform/gui/linux/session/GuiApplication.h"
#include "res/ResourceTables.h"

namespace {

// As the program does at start, before any test asks for a template, a menu or an icon.
[[maybe_unused]] const bool g_resourcesHanded = (AfxSetResourceHandle(kResources), true);

} // namespace

void EnsureGuiApp() {
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's application object must not end among the static destructors.
    static const GuiApplication* const app = new GuiApplication(argc, argv);
    (void)app;
}
