#include "platform/gui/CMenu.h"
#include "platform/gui/Resources.h"
#include "platform/gui/ShellNotifyIcon.h"
#include "platform/gui/linux/tray/TrayHosts.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/linux/tray/NativeNotifyIcon.h"
#include "tests/support/seams/TrayHostOverride.h"
#include "tests/support/seams/TrayIconLookup.h"
#include "platform/thread/UiQueue.h"
#include "res/Resource.h"
#include "tests/gui/GuiTestApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace {

constexpr UINT WM_ICON = WM_APP + 0x100;

// One icon of a window that notes what its icon posts to it.
class ShellNotifyIconTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        OverrideTrayHostExists(true);
        m_hWnd = UiQueue::RegisterWindow([this](UINT message, WPARAM wParam, LPARAM lParam) {
            m_posted.emplace_back(message, wParam, lParam);
        });
        m_nid.hWnd = m_hWnd;
        m_nid.uID = 7;
        m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        m_nid.uCallbackMessage = WM_ICON;
        m_nid.hIcon = LoadIcon(IDR_MAINFRAME);
        std::strcpy(m_nid.szTip, "first tip");
    }
    void TearDown() override {
        Shell_NotifyIcon(NIM_DELETE, &m_nid);
        UiQueue::UnregisterWindow(m_hWnd);
        OverrideTrayHostExists(std::nullopt);
    }

    NativeNotifyIconQt* Icon() const { return FindNotifyIcon(m_hWnd, 7); }

    HWND m_hWnd = nullptr;
    NOTIFYICONDATA m_nid{};
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> m_posted;
};

// The answers to add, modify and delete are the contract's; here, what Qt's icon shows.
TEST_F(ShellNotifyIconTest, OnlyTheFieldsTheFlagsNameChange) {
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_nid));
    ASSERT_NE(Icon(), nullptr);
    EXPECT_EQ(Icon()->Native()->toolTip(), QStringLiteral("first tip"));
    EXPECT_FALSE(Icon()->Native()->icon().isNull());

    std::strcpy(m_nid.szTip, "second tip");
    m_nid.uFlags = NIF_INFO; // the tooltip is not among the fields to change
    std::strcpy(m_nid.szInfo, "GlobalIP:203.0.113.7\r\nLocalIP:");
    std::strcpy(m_nid.szInfoTitle, "IP Address");
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &m_nid));
    EXPECT_EQ(Icon()->Native()->toolTip(), QStringLiteral("first tip"));
    m_nid.uFlags = NIF_TIP;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &m_nid));
    EXPECT_EQ(Icon()->Native()->toolTip(), QStringLiteral("second tip"));
}

// A text that fills its field has no zero byte; the field's end bounds it.
TEST_F(ShellNotifyIconTest, AFullFieldEndsAtItsSize) {
    std::memset(m_nid.szTip, 'x', sizeof m_nid.szTip);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_nid));
    EXPECT_EQ(Icon()->Native()->toolTip(), QString(127, QLatin1Char('x')));
}

// On a tray whose host draws the menu, the window's menu goes with the icon and its items come
// back as commands; the right button is then the host's. XEmbed trays report the press.
TEST_F(ShellNotifyIconTest, TheMenuIsTheHostsOnlyWhereTheHostDrawsIt) {
    for (const TrayProtocol protocol : {TrayProtocol::StatusNotifier, TrayProtocol::XEmbed}) {
        const bool bHostDraws = protocol == TrayProtocol::StatusNotifier;
        SCOPED_TRACE(bHostDraws ? "StatusNotifier" : "XEmbed");
        OverrideTrayHosts(TrayHosts{!bHostDraws, bHostDraws, protocol});
        m_posted.clear();
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_TRAYMENU));
        EXPECT_FALSE(SetNotifyIconMenu(m_hWnd, 7, *menu.GetSubMenu(0))); // no icon yet
        ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_nid));
        ASSERT_TRUE(SetNotifyIconMenu(m_hWnd, 7, *menu.GetSubMenu(0)));

        QMenu* hostMenu = Icon()->HostMenu();
        EXPECT_EQ(Icon()->Native()->contextMenu(), hostMenu);
        Icon()->Native()->activated(QSystemTrayIcon::Context);
        if (bHostDraws) {
            ASSERT_NE(hostMenu, nullptr);
            const QList<QAction*> items = hostMenu->actions();
            ASSERT_EQ(items.size(), 2);
            EXPECT_EQ(items[0]->text(), QStringLiteral("バージョン(&V)"));
            EXPECT_EQ(items[1]->text(), QStringLiteral("終了(&X)"));
            items[1]->trigger();
            items[0]->trigger();
        }
        UiQueue::DispatchPostedMessages();
        using Posted = std::vector<std::tuple<UINT, WPARAM, LPARAM>>;
        const Posted commands{{WM_COMMAND, ID_TRAY_EXIT, 0}, {WM_COMMAND, ID_TRAY_VERSION, 0}};
        const Posted press{{WM_ICON, 7, WM_RBUTTONDOWN}};
        EXPECT_EQ(m_posted, bHostDraws ? commands : press);
        Shell_NotifyIcon(NIM_DELETE, &m_nid);
    }
}

// Qt leaves each bus icon's connection open, and a watcher lists an icon by it: an icon added
// again, as for a restarted tray, is the one deleted, hidden meanwhile, and keeps its menu.
TEST_F(ShellNotifyIconTest, ABusIconAddedAgainIsTheOneDeleted) {
    OverrideTrayHosts(TrayHosts{false, true, TrayProtocol::StatusNotifier});
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TRAYMENU));
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_nid));
    ASSERT_TRUE(SetNotifyIconMenu(m_hWnd, 7, *menu.GetSubMenu(0)));
    QSystemTrayIcon* native = Icon()->Native();
    ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &m_nid));
    EXPECT_FALSE(native->isVisible());

    std::strcpy(m_nid.szTip, "again");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_nid));
    EXPECT_EQ(Icon()->Native(), native);
    EXPECT_TRUE(native->isVisible());
    EXPECT_EQ(native->toolTip(), QStringLiteral("again"));
    ASSERT_NE(Icon()->HostMenu(), nullptr);
    EXPECT_EQ(native->contextMenu(), Icon()->HostMenu());
    native->activated(QSystemTrayIcon::Trigger);
    UiQueue::DispatchPostedMessages();
    using Posted = std::tuple<UINT, WPARAM, LPARAM>;
    EXPECT_EQ(m_posted, (std::vector<Posted>{{WM_ICON, 7, WM_LBUTTONDOWN}}));
}

} // namespace
