#include "tests/win32/ShellSide.h"

#include "platform/gui/CWnd.h"
#include "platform/gui/Resources.h"
#include "platform/gui/ShellNotifyIcon.h"
#include "platform/gui/WinUser.h"
#include "platform/thread/Messages.h"
#include "tests/support/seams/UiQueueLoop.h"
#include "res/Resource.h"
#include "res/ResourceTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

// The layer's tray over the real Shell_NotifyIconW, with Wine's shell under a display.
namespace {

constexpr UINT kTrayMessage = 0x8000 + 7; // the program's own callback message
constexpr UINT kMouseMove = 0x200, kLeftUp = 0x202, kSelect = 0x400, kKeySelect = 0x401,
               kContextMenu = 0x007B;

// clang-format off
constexpr const char* kPicture[] = {
    "2 2 2 1",
    ". c None",
    "b c #0000FF",
    "b.",
    ".b",
};
// clang-format on
constexpr IconImage kImages[] = {{2, kPicture}};
const IconResource kIcon{1, kImages};

using Delivered = std::tuple<UINT, WPARAM, LPARAM>;

class ShellNotifyIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hWnd = UiQueue::RegisterWindow([this](UINT message, WPARAM wParam, LPARAM lParam) {
            m_delivered.emplace_back(message, wParam, lParam);
        });
        m_data.cbSize = NOTIFYICONDATAA_V2_SIZE;
        m_data.hWnd = m_hWnd;
        m_data.uID = 3;
        m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        m_data.uCallbackMessage = kTrayMessage;
        m_data.hIcon = &kIcon;
        std::strcpy(m_data.szTip, "\x83\x73\x83\x8D\x83\x6C\x83\x41"); // ピロネア
    }

    void TearDown() override {
        Shell_NotifyIcon(NIM_DELETE, &m_data);
        UiQueue::UnregisterWindow(m_hWnd);
        ShellSide::Forget();
    }

    // The program's icon as the shell knows it, from the last add it took.
    static ShellSide::Icon ShellIcon() {
        const std::optional<ShellSide::Icon> icon = ShellSide::LastAdded();
        EXPECT_TRUE(icon) << "the shell took no add";
        return icon.value_or(ShellSide::Icon{});
    }

    static bool ShellHolds() { return ShellSide::HoldsIcon(ShellIcon()); }

    // The codes the program gets for the reports the shell has posted, once `expected` of them
    // came.
    std::vector<LPARAM> CodesDelivered(std::size_t expected) {
        ShellSide::DispatchWaitingMessages();
        UiQueue::RunUntil([&] { return m_delivered.size() >= expected; }, std::chrono::seconds(10));
        UiQueue::DispatchPostedMessages();
        std::vector<LPARAM> codes;
        for (const Delivered& d : m_delivered)
            codes.push_back(std::get<2>(d));
        m_delivered.clear();
        return codes;
    }

    HWND m_hWnd = nullptr;
    NOTIFYICONDATA m_data{};
    std::vector<Delivered> m_delivered;
};

// Deleted, the icon leaves the shell, under the number it had there.
TEST_F(ShellNotifyIconTest, DeletedIconLeavesTheShell) {
    ASSERT_EQ(Shell_NotifyIcon(NIM_ADD, &m_data), TRUE);
    const ShellSide::Icon icon = ShellIcon();
    Shell_NotifyIcon(NIM_DELETE, &m_data);
    EXPECT_FALSE(ShellSide::HoldsIcon(icon));
}

// The shell's reports of version 4 reach the program as the presses it handles: Enter or Space
// on the icon as a left press, the menu key or Shift+F10 as a right one; the selection and the
// menu that follow a mouse button's release add nothing to its press, nor does a mere move.
TEST_F(ShellNotifyIconTest, KeyboardAndReleasesReachTheProgramAsPresses) {
    struct Case {
        std::vector<UINT> reported;
        std::vector<LPARAM> delivered;
    };
    const Case cases[] = {
        {{kMouseMove}, {}},
        {{kKeySelect}, {WM_LBUTTONDOWN}},
        {{kContextMenu}, {WM_RBUTTONDOWN}},
        {{WM_LBUTTONDOWN, kSelect}, {WM_LBUTTONDOWN}},
        {{WM_RBUTTONDOWN, kContextMenu, kContextMenu}, {WM_RBUTTONDOWN, WM_RBUTTONDOWN}},
    };
    ASSERT_EQ(Shell_NotifyIcon(NIM_ADD, &m_data), TRUE);
    const ShellSide::Icon icon = ShellIcon();
    for (const Case& c : cases) {
        for (UINT code : c.reported)
            ShellSide::SendIconEvent(icon, code);
        EXPECT_EQ(CodesDelivered(c.delivered.size()), c.delivered) << c.reported.front();
    }
}

// Windows reports one Enter on the icon as two key selections and one Space as one: each key is
// one press, so that the window is not shown and hidden at once.
TEST_F(ShellNotifyIconTest, OneKeyOnTheIconIsOnePress) {
    ASSERT_EQ(Shell_NotifyIcon(NIM_ADD, &m_data), TRUE);
    const ShellSide::Icon icon = ShellIcon();
    for (int reports : {2, 1, 1}) {
        ShellSide::WaitPastDoubleClickTime();
        for (int i = 0; i < reports; ++i)
            ShellSide::SendIconEvent(icon, kKeySelect);
        EXPECT_EQ(CodesDelivered(1), std::vector<LPARAM>{WM_LBUTTONDOWN}) << reports;
    }
}

// An icon the shell holds at version 0 (an add Explorer took after its own time-out) reports
// the icon in wParam: its clicks reach the program all the same, and leave nothing behind for
// the keyboard once the icon is at version 4.
TEST_F(ShellNotifyIconTest, ClicksOnAnIconAtVersionZeroReachTheProgram) {
    ASSERT_EQ(Shell_NotifyIcon(NIM_ADD, &m_data), TRUE);
    const ShellSide::Icon icon = ShellIcon();
    for (UINT code : {kMouseMove, UINT{WM_LBUTTONDOWN}, kLeftUp, UINT{WM_RBUTTONDOWN},
                      UINT{NIN_BALLOONUSERCLICK}})
        ShellSide::SendIconEventAtVersionZero(icon, code);
    EXPECT_EQ(CodesDelivered(3),
              (std::vector<LPARAM>{WM_LBUTTONDOWN, WM_RBUTTONDOWN, NIN_BALLOONUSERCLICK}));
    ShellSide::SendIconEvent(icon, kContextMenu);
    EXPECT_EQ(CodesDelivered(1), std::vector<LPARAM>{WM_RBUTTONDOWN});
}

// Deleted and added again, as at "TaskbarCreated", the icon is the same icon to the shell.
TEST_F(ShellNotifyIconTest, TheShellKnowsTheIconByOneIdForTheProgramsLife) {
    ASSERT_EQ(Shell_NotifyIcon(NIM_ADD, &m_data), TRUE);
    const ShellSide::Icon icon = ShellIcon();
    Shell_NotifyIcon(NIM_DELETE, &m_data);
    ASSERT_EQ(Shell_NotifyIcon(NIM_ADD, &m_data), TRUE);
    EXPECT_EQ(ShellIcon(), icon);
    EXPECT_TRUE(ShellHolds());
}

// A shell that refuses the add, as Explorer does while it starts at logon, gets the icon once it
// takes it, without the program asking again.
TEST_F(ShellNotifyIconTest, ARefusedAddIsAskedAgainUntilTheShellTakesIt) {
    ASSERT_EQ(Shell_NotifyIcon(NIM_ADD, &m_data), TRUE);
    const ShellSide::Icon icon = ShellIcon();
    Shell_NotifyIcon(NIM_DELETE, &m_data);
    ASSERT_TRUE(ShellSide::AddIcon(icon)); // the shell now refuses the layer's add
    EXPECT_EQ(Shell_NotifyIcon(NIM_ADD, &m_data), TRUE);
    ShellSide::DeleteIcon(icon);
    EXPECT_FALSE(ShellHolds());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!ShellHolds() && std::chrono::steady_clock::now() < deadline) {
        ShellSide::DispatchWaitingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(ShellHolds());
}

// An add Explorer took after its own time-out reads as refused, and the retry's change then
// succeeds: the version is set all the same, so the shell reports the icon's presses at
// version 4, and the keyboard reaches the icon.
TEST_F(ShellNotifyIconTest, AnIconTheShellTookLateGetsVersionFour) {
    ASSERT_EQ(Shell_NotifyIcon(NIM_ADD, &m_data), TRUE);
    const ShellSide::Icon icon = ShellIcon();
    EXPECT_EQ(ShellSide::LParamOfAClick(icon), (WM_LBUTTONDOWN | icon.id << 16));
    Shell_NotifyIcon(NIM_DELETE, &m_data);
    ASSERT_TRUE(ShellSide::AddIcon(icon)); // taken at version 0, as a late add is
    ASSERT_EQ(ShellSide::LParamOfAClick(icon), WM_LBUTTONDOWN);
    EXPECT_EQ(Shell_NotifyIcon(NIM_ADD, &m_data), TRUE);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    std::optional<std::uint32_t> reported;
    while ((reported = ShellSide::LParamOfAClick(icon)) == WM_LBUTTONDOWN &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(reported, (WM_LBUTTONDOWN | icon.id << 16));
    CodesDelivered(0);
    ShellSide::LParamOfAClick(icon);
    EXPECT_EQ(CodesDelivered(1), std::vector<LPARAM>{WM_LBUTTONDOWN});
}

class CNotingWnd : public CWnd {
public:
    BOOL Create() { return CreateFromTemplate(IDD_HOST, true); }
    std::vector<UINT> m_messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        m_messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The shell's broadcast reaches the layer's hidden window, which hands it to every window of
// the program as the layer's own registered message.
TEST_F(ShellNotifyIconTest, TaskbarCreatedReachesEveryWindow) {
    AfxSetResourceHandle(kResources);
    CNotingWnd first, second;
    ASSERT_TRUE(first.Create());
    ASSERT_TRUE(second.Create());
    ASSERT_EQ(Shell_NotifyIcon(NIM_ADD, &m_data), TRUE);

    ShellSide::BroadcastTaskbarCreated();
    ShellSide::DispatchWaitingMessages();

    const UINT taskbarCreated = RegisterWindowMessage("TaskbarCreated");
    for (const CNotingWnd* pWnd : {&first, &second})
        EXPECT_EQ(std::count(pWnd->m_messages.begin(), pWnd->m_messages.end(), taskbarCreated), 1);
}

} // namespace
