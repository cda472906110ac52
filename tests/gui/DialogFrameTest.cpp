/*
 * Checks how window styles become Qt window flags, first through a table fed to DialogFrameFlags
 * and then on a real window built from the main template.
 */
#include "platform/gui/DialogWindow.h"
#include "platform/gui/Resources.h"
#include "platform/gui/WindowStyles.h"
#include "platform/gui/linux/dialog/DialogBuilder.h"
#include "platform/gui/linux/dialog/DialogWindow.h"
#include "res/Resource.h"
#include "tests/gui/GuiTestApp.h"

#include <gtest/gtest.h>

namespace {

// CustomizeWindowHint turns off Qt's default title bar hints, so a frame gets only the parts whose
// flags are added.
constexpr Qt::WindowFlags kCustomDialog = Qt::Dialog | Qt::CustomizeWindowHint;
constexpr Qt::WindowFlags kCloseBox =
    Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
constexpr DWORD kTitleAndMenu = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The boxes depend on other styles: without WS_SYSMENU the minimise and maximise styles add
// nothing, and without a caption neither does WS_SYSMENU. WS_CAPTION contains the WS_BORDER bit,
// so a caption must be recognised by all its bits, which the border row checks.
TEST(DialogFrame, ShowsWhatTheStyleAsksFor) {
    const struct {
        const char* name;
        DWORD style;
        DWORD exStyle;
        Qt::WindowFlags flags;
    } cases[] = {
        {"caption and system menu", kTitleAndMenu, 0, kCustomDialog | kCloseBox},
        {"with a minimise box", kTitleAndMenu | WS_MINIMIZEBOX, 0,
         kCustomDialog | kCloseBox | Qt::WindowMinimizeButtonHint},
        {"with a maximise box", kTitleAndMenu | WS_MAXIMIZEBOX, 0,
         kCustomDialog | kCloseBox | Qt::WindowMaximizeButtonHint},
        {"caption only", WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0,
         kCustomDialog | Qt::WindowTitleHint},
        {"border without a caption", WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX, 0,
         kCustomDialog},
        {"tool window", kTitleAndMenu, WS_EX_TOOLWINDOW, kCustomDialog | Qt::Tool | kCloseBox},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DialogFrameFlags(c.style, c.exStyle), c.flags) << c.name;
}

// The main window: a title, a close box, no minimise or maximise box, and a size of its own.
TEST(DialogFrame, TheMainWindowHasACloseBoxAndAFixedSize) {
    EnsureGuiApp();
    auto window = DialogWindow::Create(IDD_CHECKER, true, {});
    ASSERT_TRUE(window);
    const auto& dialog = static_cast<const DialogWindowQt&>(*window);
    // The window type is masked off, so only the hints are compared.
    EXPECT_EQ(dialog.windowFlags() & ~Qt::WindowType_Mask, Qt::CustomizeWindowHint | kCloseBox);
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

} // namespace
