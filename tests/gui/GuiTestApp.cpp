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

// Read by LeakSanitizer: fontconfig keeps the patterns that Qt's font database asked for until
// the process ends, and OpenSSL, which libcurl brings in at the first check, the per-thread
// state of a stopped worker that is still ending as the process exits.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libcrypto.so\n";
}

// Read by ThreadSanitizer: Qt, GLib, libdbus and fontconfig are not instrumented, so the
// hand-overs inside Qt's own threads (its thread pool while painting, the bus connections of the
// tray host watcher, with GLib's event loop and libdbus's own locking) and fontconfig's
// atomically published configuration (set up ahead on a thread of its own) look like races.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libfontconfig.so.1\n"
           "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libQt6DBus.so.6\n"
           "called_from_lib:libglib-2.0.so.0\n"
           "called_from_lib:libdbus-1.so.3\n";
}
