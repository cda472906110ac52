#include "tests/ui/MainWindowFixture.h"

#include "tests/gui/ShownBalloon.h"
#include "tests/support/seams/MemoryFault.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/CWnd.h"
#include "platform/gui/DialogWindow.h"
#include "platform/gui/TrayHost.h"
#include "platform/gui/ScreenMetrics.h"
#include "platform/gui/linux/tray/TrayHosts.h"
#include "platform/gui/linux/dialog/DialogWindow.h"
#include "platform/gui/linux/tray/NativeNotifyIcon.h"
#include "tests/support/seams/TrayHostOverride.h"
#include "tests/support/seams/TrayIconLookup.h"
#include "platform/thread/UiQueue.h"
#include "res/Resource.h"
#include "res/Texts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>
#include <string>

namespace ui_test {
namespace {

// What every window hears as a tray host appears ("TaskbarCreated", which Windows' shell
// broadcasts too) or as the desktop's last one goes, sent as the desktop session sends it:
// memory that runs out on the way ends that announcement alone.
void Announce(const char* message) {
    try {
        CWnd::SendToAllWindows(RegisterWindowMessage(message));
    } catch (const CMemoryException&) {
    } catch (const std::bad_alloc&) {
    }
}
void AnnounceTrayHost() {
    Announce("TaskbarCreated");
}
void AnnounceTrayHostGone() {
    Announce(TRAY_HOST_GONE_MESSAGE);
}

NativeNotifyIconQt* IconOf(const CTestChildDlg& dlg) {
    return FindNotifyIcon(dlg.m_hWnd, 0);
}

RECT WindowRect(const CTestChildDlg& dlg) {
    RECT r;
    dlg.GetWindowRect(&r);
    return r;
}

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The same place give or take the frame's width, by which Qt may shift a window partly off the
// screen when it shows it again.
bool IsNear(const RECT& a, const RECT& b) {
    constexpr LONG kFrame = 4;
    return std::abs(a.left - b.left) <= kFrame && std::abs(a.top - b.top) <= kFrame &&
           a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

// Presses `key` in the tray menu as soon as it is open, until the returned object goes.
std::unique_ptr<QTimer> PressInMenuOnceOpen(Qt::Key key) {
    auto poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, [key, timer = poll.get()] {
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu)
            return;
        timer->stop();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QKeySequence(key).toString());
        QApplication::sendEvent(menu, &press);
    });
    poll->start(5);
    return poll;
}

// Waits for the window to settle in the state, visible or not.
bool WaitForState(CTestChildDlg& dlg, int nState) {
    return WaitUntil([&] {
        return dlg.m_nWindowState == nState &&
               dlg.Win().IsWindowVisible() == (nState == WINDOW_SHOWN);
    });
}

class TrayToggleTest : public MainWindowTest {};

// A left press on the icon and a click on the balloon toggle the window; other presses do not.
TEST_F(TrayToggleTest, PressesOnTheIconAndTheBalloonToggleTheWindow) {
    Run([&](CTestChildDlg& dlg) {
        ASSERT_NE(IconOf(dlg), nullptr);
        IconOf(dlg)->Native()->activated(QSystemTrayIcon::Trigger);
        ASSERT_TRUE(WaitForState(dlg, WINDOW_HIDDEN));
        IconOf(dlg)->Native()->activated(QSystemTrayIcon::MiddleClick);
        IconOf(dlg)->Native()->activated(QSystemTrayIcon::DoubleClick);
        ASSERT_TRUE(WaitUntil([&] { return !UiQueue::HasPostedMessage(dlg.m_hWnd, WM_TRAYICON); }));
        EXPECT_EQ(dlg.m_nWindowState, WINDOW_HIDDEN);
        IconOf(dlg)->ShowBalloon("IP Address", "text", 0);
        ClickShownBalloon();
        ASSERT_TRUE(WaitForState(dlg, WINDOW_SHOWN));
        // The close box and the hide button hide it too; neither ends the program.
        dlg.Widget().close();
        EXPECT_TRUE(WaitForState(dlg, WINDOW_HIDDEN));
        IconOf(dlg)->Native()->activated(QSystemTrayIcon::Trigger);
        ASSERT_TRUE(WaitForState(dlg, WINDOW_SHOWN));
        dlg.Click(IDC_BUTTON_HIDE);
        EXPECT_TRUE(WaitForState(dlg, WINDOW_HIDDEN));
    });
}

// Minimised by the window manager, the window is out of sight: the icon brings it back.
TEST_F(TrayToggleTest, AMinimisedWindowIsBroughtBackByTheIcon) {
    Run([&](CTestChildDlg& dlg) {
        dlg.ShowWindow(SW_MINIMIZE);
        ASSERT_TRUE(dlg.Widget().isMinimized());
        IconOf(dlg)->Native()->activated(QSystemTrayIcon::Trigger);
        ASSERT_TRUE(WaitUntil([&] { return !dlg.Widget().isMinimized(); }));
        EXPECT_TRUE(WaitForState(dlg, WINDOW_SHOWN));
        IconOf(dlg)->Native()->activated(QSystemTrayIcon::Trigger);
        EXPECT_TRUE(WaitForState(dlg, WINDOW_HIDDEN));
    });
}

struct PlacementCase {
    const char* name;
    // Where the window is put, given its centred place and the primary screen's size.
    POINT (*place)(const RECT& centred, int cx, int cy);
    bool bCentred;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class Placement : public MainWindowTest, public testing::WithParamInterface<PlacementCase> {};

// Hidden and shown again, a window goes back to the centre only when it was off the left edge,
// wholly above, or beyond the right or bottom edge of the primary screen.
TEST_P(Placement, ToggledTwice) {
    const PlacementCase& c = GetParam();
    Run([&](CTestChildDlg& dlg) {
        const POINT p =
            c.place(WindowRect(dlg), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        dlg.SetWindowPos(nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        const RECT placed = WindowRect(dlg);
        dlg.SendMessage(WM_CLOSE);
        ASSERT_TRUE(WaitForState(dlg, WINDOW_HIDDEN));
        dlg.SendMessage(WM_TRAYICON, 0, WM_LBUTTONDOWN);
        ASSERT_TRUE(WaitForState(dlg, WINDOW_SHOWN));
        const RECT shown = WindowRect(dlg);
        if (c.bCentred)
            dlg.CenterWindow(); // where the centre is once the frame is known
        EXPECT_TRUE(c.bCentred ? shown == WindowRect(dlg) : IsNear(shown, placed));
    });
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, Placement,
    testing::Values(PlacementCase{"moved_on_screen",
                                  [](const RECT& r, int, int) {
                                      return POINT{r.left + 30, r.top + 20};
                                  },
                                  false},
                    PlacementCase{"off_the_left_edge",
                                  [](const RECT& r, int, int) {
                                      return POINT{-20, r.top};
                                  },
                                  true},
                    PlacementCase{"above_with_its_bottom_on_screen",
                                  [](const RECT& r, int, int) {
                                      return POINT{r.left, -50};
                                  },
                                  false},
                    PlacementCase{"wholly_above",
                                  [](const RECT& r, int, int) {
                                      return POINT{r.left, r.top - r.bottom - 10};
                                  },
                                  true},
                    PlacementCase{"past_the_right_edge",
                                  [](const RECT& r, int cx, int) {
                                      return POINT{cx - 50, r.top};
                                  },
                                  false},
                    PlacementCase{"beyond_the_right_edge",
                                  [](const RECT& r, int cx, int) {
                                      return POINT{cx + 10, r.top};
                                  },
                                  true},
                    PlacementCase{"beyond_the_bottom_edge",
                                  [](const RECT& r, int, int cy) {
                                      return POINT{r.left, cy + 10};
                                  },
                                  true}),
    [](const testing::TestParamInfo<PlacementCase>& c) { return std::string(c.param.name); });

// Started hidden, the window comes up centred at the first press, in front.
TEST_F(TrayToggleTest, StartedHiddenTheFirstPressBringsTheWindowCentred) {
    WriteSettings("1");
    Run([&](CTestChildDlg& dlg) {
        EXPECT_EQ(dlg.m_nWindowState, WINDOW_HIDDEN);
        IconOf(dlg)->Native()->activated(QSystemTrayIcon::Trigger);
        ASSERT_TRUE(WaitForState(dlg, WINDOW_SHOWN));
        const RECT shown = WindowRect(dlg);
        dlg.CenterWindow();
        EXPECT_TRUE(WindowRect(dlg) == shown);
    });
}

TEST_F(TrayToggleTest, TheMenusVersionItemShowsTheVersionBox) {
    QString title, text;
    QTimer closeBox;
    QObject::connect(&closeBox, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    closeBox.start(5);
    Run([&](CTestChildDlg& dlg) {
        auto press = PressInMenuOnceOpen(Qt::Key_V);
        IconOf(dlg)->Native()->activated(QSystemTrayIcon::Context);
        EXPECT_TRUE(WaitUntil([&] { return !title.isEmpty(); }));
    });
    EXPECT_EQ(title, QStringLiteral("pironea"));
    EXPECT_EQ(text, QStringLiteral("ピロネア ver1.6.0.0"));
}

// However often the version box is asked for while it shows (menu events arriving in its own
// modal loop), one box shows, brought to the front; once it is closed the next request shows
// it again.
TEST_F(TrayToggleTest, TheVersionBoxShowsOnceHoweverOftenAskedFor) {
    int nMostAtOnce = 0;
    int nOpened = 0;
    int nTicksShown = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        int nShown = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            nShown += box && box->isVisible() ? 1 : 0;
        }
        nMostAtOnce = std::max(nMostAtOnce, nShown);
        if (nShown == 0)
            return;
        nOpened += nTicksShown == 0 ? 1 : 0;
        // Left open long enough for every request to arrive inside it.
        if (++nTicksShown == 40) {
            QApplication::activeModalWidget()->close();
            nTicksShown = 0;
        }
    });
    poll.start(5);
    Run([&](CTestChildDlg& dlg) {
        for (int i = 0; i < 3; ++i)
            dlg.PostMessage(WM_COMMAND, ID_TRAY_VERSION, 0);
        EXPECT_TRUE(WaitUntil([&] { return nOpened > 0 && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(nMostAtOnce, 1);
        EXPECT_EQ(nOpened, 1);

        dlg.PostMessage(WM_COMMAND, ID_TRAY_VERSION, 0);
        EXPECT_TRUE(WaitUntil([&] { return nOpened == 2 && !QApplication::activeModalWidget(); }));
    });
}

// Memory that runs out anywhere on the tray's paths (a tray host that appears, the window's
// "TaskbarCreated", the icon added and its menu set) leaves the program running, on either kind
// of tray; the next host that appears gets the icon back with its menu.
TEST_F(TrayToggleTest, MemoryRunningOutOnTheTraysPathsIsContained) {
    for (TrayProtocol protocol : {TrayProtocol::XEmbed, TrayProtocol::StatusNotifier}) {
        OverrideTrayHosts(TrayHosts{protocol == TrayProtocol::XEmbed,
                                    protocol == TrayProtocol::StatusNotifier, protocol});
        Run([&](CTestChildDlg& dlg) {
            TakeOverTheTimer(dlg);
            int n = 1;
            for (;; ++n) {
                SCOPED_TRACE(n);
                Shell_NotifyIcon(NIM_DELETE, &dlg.m_nid); // the host went away with it
                MemoryFault::FailNthAllocation(n);
                AnnounceTrayHost();
                const bool bFailed = !MemoryFault::NthAllocationPending();
                MemoryFault::Disarm();
                if (!bFailed)
                    break;
                AnnounceTrayHost();
                ASSERT_NE(IconOf(dlg), nullptr);
                EXPECT_EQ(IconOf(dlg)->HostMenu() != nullptr,
                          protocol == TrayProtocol::StatusNotifier);
            }
            EXPECT_GT(n, 3); // the icon, the menu and its texts were each made to fail
        });
    }
}

// The menu's exit item ends the program with IDOK, without showing the hidden window, and the
// icon goes with the window.
TEST_F(TrayToggleTest, TheMenusExitItemEndsTheProgramWhileTheWindowIsHidden) {
    CTestChildDlg dlg(LogPath());
    HWND hWnd = nullptr;
    const INT_PTR nResult = Run(
        [&](CTestChildDlg& d) {
            hWnd = d.m_hWnd;
            d.SendMessage(WM_CLOSE);
            ASSERT_TRUE(WaitForState(d, WINDOW_HIDDEN));
            auto press = PressInMenuOnceOpen(Qt::Key_X);
            IconOf(d)->Native()->activated(QSystemTrayIcon::Context);
            EXPECT_TRUE(WaitUntil([&] { return d.m_bExitCommand; }));
        },
        &dlg);
    EXPECT_EQ(nResult, IDOK);
    EXPECT_FALSE(dlg.m_bVisibleAtDestroy);
    EXPECT_EQ(FindNotifyIcon(hWnd, 0), nullptr);
}

// On a tray whose host draws the menu, the window's menu is the host's, from the first add and
// after the tray restarted; the right button opens nothing of the program's own. Its exit item
// ends the program without showing the hidden window.
TEST_F(TrayToggleTest, OnABusTrayTheMenuIsTheHosts) {
    OverrideTrayHosts(TrayHosts{false, true, TrayProtocol::StatusNotifier});
    CTestChildDlg dlg(LogPath());
    const INT_PTR nResult = Run(
        [&](CTestChildDlg& d) {
            ASSERT_NE(IconOf(d)->HostMenu(), nullptr);
            IconOf(d)->Native()->activated(QSystemTrayIcon::Context);
            QCoreApplication::processEvents();
            UiQueue::DispatchPostedMessages();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

            Shell_NotifyIcon(NIM_DELETE, &d.m_nid);
            AnnounceTrayHost();
            d.SendMessage(WM_CLOSE);
            ASSERT_TRUE(WaitForState(d, WINDOW_HIDDEN));
            QMenu* menu = IconOf(d)->HostMenu();
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(menu->actions().size(), 2);
            EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("バージョン(&V)"));
            menu->actions()[1]->trigger();
            EXPECT_TRUE(WaitUntil([&] { return d.m_bExitCommand; }));
        },
        &dlg);
    EXPECT_EQ(nResult, IDOK);
    EXPECT_FALSE(dlg.m_bVisibleAtDestroy);
}

TEST_F(TrayToggleTest, EscAndTheExitButtonEndTheProgramWithCancel) {
    EXPECT_EQ(Run([](CTestChildDlg& dlg) { dlg.Widget().reject(); }), IDCANCEL);
    EXPECT_EQ(Run([](CTestChildDlg& dlg) { dlg.Click(IDCANCEL); }), IDCANCEL);
}

// A tray host that appears, or comes back, gets the icon with its current tooltip.
TEST_F(TrayToggleTest, TheIconComesBackWhenATrayHostAppears) {
    Run([&](CTestChildDlg& dlg) {
        TakeOverTheTimer(dlg);
        Shell_NotifyIcon(NIM_DELETE, &dlg.m_nid); // the host went away with it
        AnnounceTrayHost();
        ASSERT_NE(IconOf(dlg), nullptr);
        EXPECT_EQ(IconOf(dlg)->Native()->toolTip(), QStringLiteral("ピロネア ver1.6.0.0"));

        ASSERT_TRUE(TickAndWaitForReport(dlg));
        Shell_NotifyIcon(NIM_DELETE, &dlg.m_nid);
        AnnounceTrayHost();
        ASSERT_NE(IconOf(dlg), nullptr);
        EXPECT_EQ(IconOf(dlg)->Native()->toolTip().toStdString(),
                  "ピロネア ver1.6.0.0 \nGlobalIP:" + kAddress + "\nLocalIP:" + kLocalAddress);
        EXPECT_TRUE(dlg.m_nid.uFlags & NIF_INFO); // with the last balloon
    });
}

// Without a tray host nothing could bring a hidden window back: the close box and the hide
// button minimise it instead, until a tray host appears.
TEST_F(TrayToggleTest, WithoutATrayHostTheWindowIsMinimisedInstead) {
    OverrideTrayHostExists(false);
    Run([&](CTestChildDlg& dlg) {
        dlg.Widget().close();
        EXPECT_TRUE(dlg.Widget().isMinimized());
        EXPECT_TRUE(dlg.Win().IsWindowVisible());
        EXPECT_EQ(dlg.m_nWindowState, WINDOW_SHOWN);
        dlg.ShowWindow(SW_SHOW);
        EXPECT_FALSE(dlg.Widget().isMinimized());
        dlg.Click(IDC_BUTTON_HIDE);
        EXPECT_TRUE(dlg.Widget().isMinimized());

        OverrideTrayHostExists(true);
        AnnounceTrayHost();
        dlg.Click(IDC_BUTTON_HIDE);
        ASSERT_TRUE(WaitForState(dlg, WINDOW_HIDDEN));
        dlg.SendMessage(WM_TRAYICON, 0, WM_LBUTTONDOWN);
        ASSERT_TRUE(WaitForState(dlg, WINDOW_SHOWN));
        EXPECT_FALSE(dlg.Widget().isMinimized());
    });
}

struct HostGoneCase {
    const char* name;
    bool bStartHidden;
    // Puts the shown window where the case wants it; none for a hidden start.
    void (*prepare)(CTestChildDlg& dlg);
};

void PrintTo(const HostGoneCase& c, std::ostream* os) {
    *os << c.name;
}

class TrayHostGone : public MainWindowTest, public testing::WithParamInterface<HostGoneCase> {};

// Once the last tray host has gone a hidden window comes back by itself, in its normal state,
// on the primary screen, without taking the focus; a shown window stays as it is. From then on
// the close box minimises it, and a returning host brings the icon back without hiding the
// window.
TEST_P(TrayHostGone, TheWindowIsShownUntilAHostReturns) {
    const HostGoneCase& c = GetParam();
    if (c.bStartHidden)
        WriteSettings("1");
    Run([&](CTestChildDlg& dlg) {
        if (c.prepare)
            c.prepare(dlg);
        OverrideTrayHostExists(false);
        AnnounceTrayHostGone();
        EXPECT_EQ(dlg.m_nWindowState, WINDOW_SHOWN);
        EXPECT_TRUE(dlg.Win().IsWindowVisible());
        EXPECT_FALSE(dlg.Widget().isMinimized());
        const RECT r = WindowRect(dlg);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= GetSystemMetrics(SM_CXSCREEN) &&
                    r.bottom <= GetSystemMetrics(SM_CYSCREEN));
        const bool bWasHidden = c.bStartHidden || c.prepare != nullptr;
        EXPECT_EQ(dlg.Widget().testAttribute(Qt::WA_ShowWithoutActivating), bWasHidden);

        dlg.Widget().close();
        EXPECT_TRUE(dlg.Widget().isMinimized());
        OverrideTrayHostExists(true);
        AnnounceTrayHost();
        EXPECT_NE(IconOf(dlg), nullptr);
        EXPECT_TRUE(dlg.Win().IsWindowVisible());
        EXPECT_EQ(dlg.m_nWindowState, WINDOW_SHOWN);
    });
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, TrayHostGone,
    testing::Values(HostGoneCase{"shown", false, nullptr},
                    HostGoneCase{"started_hidden", true, nullptr},
                    HostGoneCase{"hidden_from_the_tray", false,
                                 [](CTestChildDlg& dlg) {
                                     dlg.SendMessage(WM_CLOSE);
                                     ASSERT_TRUE(WaitForState(dlg, WINDOW_HIDDEN));
                                 }},
                    // Minimised while there was no host, then closed to the tray once one
                    // came.
                    HostGoneCase{"hidden_while_minimised", false,
                                 [](CTestChildDlg& dlg) {
                                     OverrideTrayHostExists(false);
                                     dlg.SendMessage(WM_CLOSE);
                                     ASSERT_TRUE(dlg.Widget().isMinimized());
                                     OverrideTrayHostExists(true);
                                     AnnounceTrayHost();
                                     dlg.SendMessage(WM_CLOSE);
                                     ASSERT_TRUE(WaitForState(dlg, WINDOW_HIDDEN));
                                 }}),
    [](const testing::TestParamInfo<HostGoneCase>& c) { return std::string(c.param.name); });

struct MidAnimationCase {
    const char* name;
    // What arrives while the window is being hidden.
    void (*arrive)(CTestChildDlg& dlg);
};

void PrintTo(const MidAnimationCase& c, std::ostream* os) {
    *os << c.name;
}

class MidAnimation : public MainWindowTest, public testing::WithParamInterface<MidAnimationCase> {};

// The animation runs the event loop: a second press on the icon then shows the window again
// once it is hidden, and a tray host lost then leaves the window shown, never hidden without a
// way back. What m_nWindowState says is what the screen shows.
TEST_P(MidAnimation, TheWindowEndsShown) {
    const MidAnimationCase& c = GetParam();
    Run([&](CTestChildDlg& dlg) {
        bool bArrived = false;
        QTimer::singleShot(100, [&] {
            c.arrive(dlg);
            bArrived = true;
        });
        dlg.SendMessage(WM_TRAYICON, 0, WM_LBUTTONDOWN);
        EXPECT_TRUE(bArrived);
        EXPECT_EQ(dlg.m_nWindowState, WINDOW_SHOWN);
        EXPECT_TRUE(dlg.Win().IsWindowVisible());
    });
}

INSTANTIATE_TEST_SUITE_P(MainWindow, MidAnimation,
                         testing::Values(MidAnimationCase{"second_press",
                                                          [](CTestChildDlg& dlg) {
                                                              dlg.SendMessage(WM_TRAYICON, 0,
                                                                              WM_LBUTTONDOWN);
                                                          }},
                                         MidAnimationCase{"tray_host_lost",
                                                          [](CTestChildDlg&) {
                                                              OverrideTrayHostExists(false);
                                                              AnnounceTrayHostGone();
                                                          }}),
                         [](const testing::TestParamInfo<MidAnimationCase>& c) {
                             return std::string(c.param.name);
                         });

// The tray texts are cut to their fields, never inside a character.
TEST_F(TrayToggleTest, LongTrayTextsAreCutAtCharacterBoundaries) {
    std::string global = "A";
    for (int i = 0; i < 150; ++i)
        global += "\x8E\xE6"; // "取"
    const std::string balloon = "GlobalIP:" + global + "\r\nLocalIP:" + kLocalAddress;
    const std::string tip = std::string(IDS_APP_CAPTION) + " \r\n" + balloon;
    Run([&](CTestChildDlg& dlg) {
        dlg.UpdateTrayInfo(CString(global), CString(kLocalAddress));
        // Byte 254 of the balloon and byte 126 of the tooltip begin a two-byte character.
        EXPECT_EQ(std::string(dlg.m_nid.szInfo), balloon.substr(0, 254));
        EXPECT_EQ(std::string(dlg.m_nid.szTip), tip.substr(0, 126));
    });
}

} // namespace
} // namespace ui_test
