/*
 * Drives Shell_NotifyIcon against a tray host and checks both directions: what the host holds
 * after each call, and what the window receives when the host reports a press. The fixture
 * registers a window whose handler records each message, and fills one m_nid that the tests alter
 * and pass again. Reports wait in the window queue, so a test has to dispatch them before it reads
 * m_posted.
 */
#include "platform/gui/Resources.h"
#include "platform/gui/ShellNotifyIcon.h"
#include "platform/gui/WinUser.h"
#include "platform/thread/UiQueue.h"
#include "res/Resource.h"
#include "res/ResourceTables.h"
#include "tests/gui/contract/ContractDesktop.h"
#include "tests/support/CannotRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

// What every backend's tray icons promise, run against each, with a real tray host.
namespace {

// WM_APP begins the range left to applications, so this cannot be taken for a system message.
constexpr UINT WM_ICON = WM_APP + 0x100;
using Posted = std::tuple<UINT, WPARAM, LPARAM>;

class NotifyIconContract : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ContractDesktop::Ready() || !ContractDesktop::TrayReady())
            CANNOT_RUN_HERE("needs a desktop with a tray");
        AfxSetResourceHandle(kResources);
        m_hWnd = UiQueue::RegisterWindow([this](UINT message, WPARAM wParam, LPARAM lParam) {
            m_posted.emplace_back(message, wParam, lParam);
        });
        // This size covers the balloon members (szInfo, szInfoTitle, uTimeout) used below.
        m_nid.cbSize = NOTIFYICONDATAA_V2_SIZE;
        m_nid.hWnd = m_hWnd;
        m_nid.uID = 7;
        m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        m_nid.uCallbackMessage = WM_ICON;
        m_nid.hIcon = LoadIcon(IDR_MAINFRAME);
        std::strcpy(m_nid.szTip, "\x83\x73\x83\x8D\x83\x6C\x83\x41"); // ピロネア
    }
    void TearDown() override {
        // Still null when SetUp stopped before registering; there is nothing to undo then.
        if (!m_hWnd)
            return;
        // The icon goes while its window is still registered. A test may have deleted it already,
        // so the result is not checked.
        Shell_NotifyIcon(NIM_DELETE, &m_nid);
        UiQueue::UnregisterWindow(m_hWnd);
        ContractDesktop::TrayDone();
    }

    bool Held() const { return ContractDesktop::TrayHolds(m_hWnd, m_nid.uID); }

    HWND m_hWnd = nullptr;
    NOTIFYICONDATA m_nid{};
    std::vector<Posted> m_posted;
};

TEST_F(NotifyIconContract, AddModifyDeleteAnswerByWindowAndIdAsTheHostKeepsTheIcon) {
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &m_nid)) << "none yet";
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_nid));
    EXPECT_TRUE(Held());
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &m_nid)) << "exists already";
    // The same window with another id is not a match.
    EXPECT_FALSE(ContractDesktop::TrayHolds(m_hWnd, 8));

    // The flags say which members count in this call; message and icon are left out, so only the
    // tip and the balloon are passed.
    m_nid.uFlags = NIF_TIP | NIF_INFO;
    std::strcpy(m_nid.szInfo, "GlobalIP:203.0.113.7\r\nLocalIP:192.0.2.10");
    std::strcpy(m_nid.szInfoTitle, "IP Address");
    m_nid.uTimeout = 1000;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &m_nid));

    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &m_nid));
    EXPECT_FALSE(Held());
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &m_nid));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &m_nid));
}

TEST_F(NotifyIconContract, PressesAndBalloonClicksArePostedWithTheIdAndTheCode) {
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_nid));
    for (UINT code : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, NIN_BALLOONUSERCLICK})
        ContractDesktop::TrayReports(m_hWnd, m_nid.uID, code);
    UiQueue::DispatchPostedMessages();
    // wParam carries the icon's id and lParam the code, in the order reported.
    EXPECT_EQ(m_posted, (std::vector<Posted>{{WM_ICON, 7, WM_LBUTTONDOWN},
                                             {WM_ICON, 7, WM_RBUTTONDOWN},
                                             {WM_ICON, 7, NIN_BALLOONUSERCLICK}}));
}

TEST_F(NotifyIconContract, WithoutACallbackMessageNothingIsPosted) {
    // uCallbackMessage still holds WM_ICON from SetUp; it is the missing NIF_MESSAGE that keeps
    // the icon silent.
    m_nid.uFlags = NIF_ICON | NIF_TIP;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_nid));
    ContractDesktop::TrayReports(m_hWnd, m_nid.uID, WM_LBUTTONDOWN);
    UiQueue::DispatchPostedMessages();
    EXPECT_TRUE(m_posted.empty());
}

} // namespace
