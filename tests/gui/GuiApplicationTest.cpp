#include "platform/gui/GuiApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void OpenDisplayThatIsNotThere() {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", ":4711", 1);
    int argc = 1;
    char name[] = "/usr/bin/pironea";
    char* argv[] = {name, nullptr};
    GuiApplication app(argc, argv);
}

TEST(GuiApplicationDeathTest, WithoutADisplayEndsWithOneLineAndStatus1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenDisplayThatIsNotThere(), testing::ExitedWithCode(1),
                "^pironea: cannot open a display: [^\n]+\n$");
}

} // namespace
