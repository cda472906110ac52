// The sanitizers' reports from inside libraries they cannot see into, for the suites that load
// Qt, fontconfig or libcurl. Linked as an object: the sanitizers' runtimes look these up.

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
