#include "platform/gui/GuiApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// A Wayland display, named or found in the runtime folder with no compositor behind it
// (`waylandSocket`), is tried first, then X11.
void OpenDisplaysThatAreNotThere(const char* waylandSocket) {
    unsetenv("QT_QPA_PLATFORM");
    if (waylandSocket) {
        setenv("XDG_RUNTIME_DIR", testing::TempDir().c_str(), 1);
        setenv("WAYLAND_DISPLAY", waylandSocket, 1);
        std::ofstream(testing::TempDir() + "/wayland-dead") << "no compositor";
    } else {
        unsetenv("WAYLAND_DISPLAY");
    }
    setenv("DISPLAY", ":4711", 1);
    int argc = 1;
    char name[] = "/usr/bin/pironea";
    char* argv[] = {name, nullptr};
    GuiApplication app(argc, argv);
}

TEST(GuiApplicationDeathTest, WithoutADisplayEndsWithOneLineAndStatus1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* waylandSocket :
         {static_cast<const char*>(nullptr), "wayland-4711", "wayland-dead"}) {
        SCOPED_TRACE(waylandSocket ? waylandSocket : "X11 only");
        EXPECT_EXIT(OpenDisplaysThatAreNotThere(waylandSocket), testing::ExitedWithCode(1),
                    "^pironea: cannot open a display: [^\n]+\n$");
    }
}

} // namespace
