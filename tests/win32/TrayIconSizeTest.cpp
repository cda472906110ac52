#include "tests/win32/IconPixels.h"

#include "platform/gui/win32/dialog/NativeIcons.h"
#include "res/ResourceTables.h"

#include <gtest/gtest.h>

// The tray's image at the notification area's size for each common scale, 100 % to 250 %.
namespace {

// The suite carries the program's icon group (ProgramIconGroup.rc): each size is taken from it,
// scaled down from a larger image where it has none (28 pixels), never the nearest of the
// resource's own 16, 24 and 32 pixels stretched.
TEST(TrayIconSize, TheImageIsTheNotificationAreasSize) {
    for (int size : {16, 20, 24, 28, 32, 40})
        EXPECT_EQ(IconWidth(NativeIcons::OfSize(&kMainIcon, size)), size);
}

// Without an icon group, the resource's image nearest the size.
TEST(TrayIconSize, WithoutAGroupTheNearestImage) {
    const IconResource ungrouped{kMainIcon.id + 1, kMainIcon.images};
    EXPECT_EQ(IconWidth(NativeIcons::OfSize(&ungrouped, 20)), 24);
}

} // namespace
