#include "platform/gui/linux/session/DisplayChoice.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* desktop;
    DisplaysOffered offered;
    const char* platforms;
};

// XWayland first only where the compositor would leave the title bar to Qt and an X display is
// there to draw it instead.
TEST(DisplayChoiceTest, XWaylandOnlyWhereTheCompositorDrawsNoTitleBars) {
    const Case cases[] = {
        {"sway or KDE, with XWayland", {true, true, true}, "wayland;xcb"},
        {"sway without XWayland", {true, true, false}, "wayland;xcb"},
        {"GNOME or Weston, with XWayland", {true, false, true}, "xcb;wayland"},
        {"GNOME without XWayland", {true, false, false}, "wayland;xcb"},
        {"a compositor that does not answer", {false, false, true}, "wayland;xcb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtPlatformsFor(c.offered), c.platforms) << c.desktop;
}

} // namespace
