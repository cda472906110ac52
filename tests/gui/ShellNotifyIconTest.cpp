#include "platform/gui/Resources.h"
#include "platform/gui/ShellNotifyIcon.h"
#include "platform/gui/TrayIcon.h"
#include "platform/gui/WinUser.h"
#include "platform/thread/UiQueue.h"
#include "res/Resource.h"
#include "tests/gui/GuiTestApp.h"

#include <QCoreApplication>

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
    }

    TrayIcon* Icon() const { return FindNotifyIcon(m_hWnd, 7); }

    HWND m_hWnd = nullptr;
    NOTIFYICONDATA m_nid{};
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> m_posted;
};

TEST_F(ShellNotifyIconTest, AddModifyDeleteByWindowAndId) {
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &m_nid)); // none yet
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_nid));
    ASSERT_NE(Icon(), nullptr);
    EXPECT_EQ(Icon()->Native().toolTip(), QStringLiteral("first tip"));
    EXPECT_FALSE(Icon()->Native().icon().isNull());
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &m_nid)); // exists already
    EXPECT_EQ(FindNotifyIcon(m_hWnd, 8), nullptr);

    std::strcpy(m_nid.szTip, "second tip");
    m_nid.uFlags = NIF_INFO; // the tooltip is not among the fields to change
    std::strcpy(m_nid.szInfo, "GlobalIP:203.0.113.7\r\nLocalIP:");
    std::strcpy(m_nid.szInfoTitle, "IP Address");
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &m_nid));
    EXPECT_EQ(Icon()->Native().toolTip(), QStringLiteral("first tip"));
    m_nid.uFlags = NIF_TIP;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &m_nid));
    EXPECT_EQ(Icon()->Native().toolTip(), QStringLiteral("second tip"));

    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &m_nid));
    EXPECT_EQ(Icon(), nullptr);
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &m_nid));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &m_nid));
}

// A text that fills its field has no zero byte; the field's end bounds it.
TEST_F(ShellNotifyIconTest, AFullFieldEndsAtItsSize) {
    std::memset(m_nid.szTip, 'x', sizeof m_nid.szTip);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_nid));
    EXPECT_EQ(Icon()->Native().toolTip(), QString(127, QLatin1Char('x')));
}

TEST_F(ShellNotifyIconTest, PressesArePostedWithTheIdAndTheCode) {
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_nid));
    Icon()->Native().activated(QSystemTrayIcon::Context);
    Icon()->Native().messageClicked();
    QCoreApplication::processEvents(); // a balloon click is told from the event loop
    UiQueue::DispatchPostedMessages();
    using Posted = std::tuple<UINT, WPARAM, LPARAM>;
    EXPECT_EQ(m_posted, (std::vector<Posted>{{WM_ICON, 7, WM_RBUTTONDOWN},
                                             {WM_ICON, 7, NIN_BALLOONUSERCLICK}}));
}

TEST_F(ShellNotifyIconTest, WithoutACallbackMessageNothingIsPosted) {
    m_nid.uFlags = NIF_ICON | NIF_TIP;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_nid));
    Icon()->Native().activated(QSystemTrayIcon::Trigger);
    UiQueue::DispatchPostedMessages();
    EXPECT_TRUE(m_posted.empty());
}

} // namespace
