/*
 * Checks the tray menu and the main icon as built from the program's resources. The menu is tested
 * first as data, then opened for real, with a key press queued beforehand to close it. The chosen
 * command comes back as the return value or, without TPM_RETURNCMD, as a message to the owner
 * window. The icon is drawn at each of its sizes and its colours are counted.
 */
#include "platform/core/CString.h"
#include "platform/gui/CMenu.h"
#include "platform/gui/Resources.h"
#include "platform/gui/linux/dialog/QtIcon.h"
#include "platform/thread/UiQueue.h"
#include "res/Resource.h"
#include "res/Texts.h"
#include "tests/gui/GuiTestApp.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

TEST(TrayMenu, OnePopupWithVersionThenExit) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TRAYMENU));
    EXPECT_FALSE(menu.LoadMenu(IDR_TRAYMENU)); // holds one already
    // The loaded menu is only a holder: its single entry is the popup, which is what gets opened
    // and has the commands.
    ASSERT_EQ(menu.GetMenuItemCount(), 1);
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->GetMenuItemCount(), 2);
    CString text;
    EXPECT_EQ(popup->GetMenuItemID(0), ID_TRAY_VERSION);
    popup->GetMenuString(0, text);
    EXPECT_EQ(text, CString(IDS_MENU_VERSION));
    EXPECT_EQ(popup->GetMenuItemID(1), ID_TRAY_EXIT);
    popup->GetMenuString(1, text);
    EXPECT_EQ(text, CString(IDS_MENU_EXIT));
    // An item that is a plain command has no submenu, and an unknown menu id fails to load.
    EXPECT_EQ(popup->GetSubMenu(0), nullptr);
    EXPECT_FALSE(CMenu().LoadMenu(4711));
}

// Presses `key` in the menu once it is open and notes where it opened.
void PressInOpenMenu(Qt::Key key, QPoint& openedAt) {
    QTimer::singleShot(0, [key, &openedAt] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        openedAt = popup->pos();
        // Qt's menu finds a mnemonic by the event's text, so the key code alone would not do:
        // Qt::Key_X comes with the text "X".
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QKeySequence(key).toString());
        QApplication::sendEvent(popup, &press);
    });
}

TEST(TrayMenu, OpensAtTheGivenPointAndReturnsTheChosenCommand) {
    EnsureGuiApp();
    CMenu menu;
    menu.LoadMenu(IDR_TRAYMENU);
    QPoint openedAt;
    PressInOpenMenu(Qt::Key_X, openedAt); // the mnemonic of "終了(&X)"
    EXPECT_EQ(
        menu.GetSubMenu(0)->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, 100, 120, nullptr),
        ID_TRAY_EXIT);
    EXPECT_EQ(openedAt, QPoint(100, 120));
    // Escape closes the menu without a choice, which is told as 0.
    PressInOpenMenu(Qt::Key_Escape, openedAt);
    EXPECT_EQ(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, 10, 10, nullptr),
              0u);
}

// Without TPM_RETURNCMD the owner gets the chosen command as a posted WM_COMMAND.
TEST(TrayMenu, PostsTheChosenCommandToTheOwner) {
    EnsureGuiApp();
    std::vector<std::pair<UINT, WPARAM>> received;
    const HWND owner = UiQueue::RegisterWindow(
        [&](UINT message, WPARAM wParam, LPARAM) { received.emplace_back(message, wParam); });
    CMenu menu;
    menu.LoadMenu(IDR_TRAYMENU);
    QPoint openedAt;
    PressInOpenMenu(Qt::Key_V, openedAt);
    // The command is returned here as well, besides being posted.
    EXPECT_EQ(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, owner), ID_TRAY_VERSION);
    // A cancelled menu must post nothing, so one message in all is expected below.
    PressInOpenMenu(Qt::Key_Escape, openedAt);
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, owner);
    // Posted messages wait in the queue until dispatched, which must happen while the owner is
    // still registered.
    UiQueue::DispatchPostedMessages();
    UiQueue::UnregisterWindow(owner);
    EXPECT_EQ(received, (std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, ID_TRAY_VERSION}}));
}

// 24 pixels is the notification area's icon at 150 %.
TEST(MainIcon, HasA32_24And16PixelImageOfAtMost16Colours) {
    EnsureGuiApp();
    const QIcon icon = ToQIcon(FindIconResource(IDR_MAINFRAME));
    // The order is compared too, largest first.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(24, 24), QSize(16, 16)}));
    for (const QSize& size : icon.availableSizes()) {
        const QImage image = icon.pixmap(size).toImage();
        // Fully transparent pixels are left out, since their colour is not seen. More than two
        // colours must remain, so a blank or one-coloured image fails.
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    colours.insert(image.pixel(x, y));
        EXPECT_LE(colours.size(), 16u);
        EXPECT_GT(colours.size(), 2u);
    }
}

} // namespace
