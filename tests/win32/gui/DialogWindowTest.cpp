#include "platform/app/AfxMessageBox.h"
#include "platform/gui/AnimatedRects.h"
#include "platform/gui/GlobalMemory.h"
#include "platform/gui/DialogWindow.h"
#include "platform/gui/Resources.h"
#include "platform/gui/ScreenMetrics.h"
#include "platform/gui/WindowStyles.h"
#include "platform/gui/win32/dialog/DialogApi.h"
#include "platform/gui/DesktopSession.h"
#include "platform/thread/UiQueue.h"
#include "res/ResourceTables.h"
#include "tests/support/CannotRun.h"
#include "tests/win32/gui/SystemWindows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Wine draws its windows on an X display; without one the suite cannot run.
#define REQUIRE_DISPLAY()                                                                          \
    do {                                                                                           \
        if (!std::getenv("DISPLAY"))                                                               \
            CANNOT_RUN_HERE("needs a display");                                                    \
    } while (false)

constexpr UINT kDialogId = 700;
constexpr UINT kToolDialogId = 701;
constexpr int kHistory = 1000;
constexpr int kLabel = 1001;
constexpr int kCheck = 1002;

// "ピロネア表示": 表 ends in the byte of a backslash.
constexpr char kCaption[] = "\x83\x73\x83\x8D\x83\x6C\x83\x41\x95\x5C\x8E\xA6";
constexpr wchar_t kCaptionWide[] = L"\u30D4\u30ED\u30CD\u30A2\u8868\u793A";
// "終了(&O)"
constexpr char kOkText[] = "\x8F\x49\x97\xB9(&O)";
// "ソフト～ｱ": ソ ends in a backslash byte too, ～ is the full-width tilde of code page 932
// (not the wave dash of plain Shift_JIS), ｱ a half-width katakana.
constexpr char kLabelText[] = "\x83\x5C\x83\x74\x83\x67\x81\x60\xB1";
constexpr wchar_t kLabelWide[] = L"\u30BD\u30D5\u30C8\uFF5E\uFF71";
// Two lines with CR LF, as the history holds them.
constexpr char kHistoryText[] = "2026/12/16 10:00:00 \x83\x5C\r\n2026/12/16 09:00:00 \x95\x5C";

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DialogItem kItems[] = {
    {1, ControlClass::Button, kOkText, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 60, 50, 14},
    {2, ControlClass::Button, "Cancel", kChild | BS_PUSHBUTTON | WS_TABSTOP, 60, 60, 50, 14},
    {kHistory, ControlClass::Edit, kHistoryText,
     kChild | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 150, 30},
    {kLabel, ControlClass::Static, kLabelText, kChild | SS_LEFT, 7, 40, 100, 8},
    {kCheck, ControlClass::Button, "check", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 110, 40, 50, 10},
    {-1, ControlClass::Static, "never addressed", kChild | SS_LEFT, 7, 50, 100, 8},
};
constexpr DialogFont kFont{"\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", 9};
constexpr DWORD kFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DialogTemplate kDialog{kDialogId, kFrame | WS_VISIBLE, 0, 0, 0, 170, 80, kCaption, kFont,
                                 kItems};
constexpr DialogTemplate kToolDialog{kToolDialogId, kFrame, WS_EX_TOOLWINDOW, 0,     0,
                                     170,           80,     "tool",           kFont, kItems};
constexpr const DialogTemplate* kDialogs[] = {&kDialog, &kToolDialog};
const ResourceModule kModule{kDialogs, {}, {}, {}};

class DialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        AfxSetResourceHandle(kModule);
        // The hidden owner belongs to the thread that first asks for it: this one, not a
        // helper thread, which never takes its messages and takes the window along as it ends.
        m_owner = DialogApi::HiddenOwner();
    }

    // Each command ends the modal run with its id, a close request with -2.
    void Make() {
        DialogEvents events{[this](int id) { m_window->EndModalLoop(id); },
                            [this] { m_window->EndModalLoop(-2); }};
        m_window = DialogWindow::Create(kDialogId, false, std::move(events));
    }

    std::unique_ptr<DialogWindow> m_window;
    void* m_owner = nullptr;
};

TEST_F(DialogWindowTest, ControlsShowTheTemplatesJapaneseTextsByteForByte) {
    Make();
    ASSERT_NE(m_window, nullptr);
    EXPECT_FALSE(m_window->IsWindowVisible()) << "shown only when asked, as on every backend";
    void* dialog = SystemWindows::FindDialog(kCaptionWide);
    ASSERT_NE(dialog, nullptr) << "the caption converted with code page 932";
    EXPECT_EQ(m_window->GetWindowText(), kCaption);
    EXPECT_EQ(SystemWindows::ItemText(dialog, kLabel), kLabelWide);
    for (const DialogItem& item : kItems) {
        if (item.id == -1) {
            EXPECT_FALSE(m_window->HasControl(item.id));
            continue;
        }
        EXPECT_EQ(m_window->GetDlgItemText(item.id), item.text) << item.id;
        EXPECT_EQ(SystemWindows::ItemTextCp932(dialog, item.id), item.text) << item.id;
    }
}

// ≒ (NEC's row 13) and the same character among the JIS symbols share one wide form, which
// converts back to the JIS one: the bytes written are what the window reads back, until the
// user changes the text.
TEST_F(DialogWindowTest, TextsReadBackAsWrittenAndAsTheUserChangedThem) {
    Make();
    ASSERT_NE(m_window, nullptr);
    void* dialog = SystemWindows::FindDialog(kCaptionWide);
    const std::string necNearlyEqual = "\x87\x90";
    ASSERT_TRUE(m_window->SetDlgItemText(kLabel, necNearlyEqual));
    EXPECT_EQ(m_window->GetDlgItemText(kLabel), necNearlyEqual);
    EXPECT_EQ(SystemWindows::ItemTextCp932(dialog, kLabel), "\x81\xE0");

    SystemWindows::TypeItemText(dialog, kLabel, L"\u30A2x");
    EXPECT_EQ(m_window->GetDlgItemText(kLabel), "\x83\x41x");

    m_window->SetWindowText(kLabelText);
    EXPECT_EQ(SystemWindows::Title(dialog), kLabelWide);
    EXPECT_EQ(m_window->GetWindowText(), kLabelText);

    EXPECT_FALSE(m_window->SetDlgItemText(4242, "x"));
    EXPECT_EQ(m_window->GetDlgItemText(4242), "");
}

std::string History(int lines, int first = 0) {
    std::string history;
    for (int n = first; n < first + lines; ++n)
        history += "2026/12/16 10:00:" + std::to_string(n) + " \x83\x5C\r\n";
    return history;
}

// A history that gains a line at its top, below its cap and at it (where its last line goes),
// is edited in place and ends as a whole new text would leave it: the same text shown from its
// top and the same bytes read back. A text that is no such edit is set whole.
TEST_F(DialogWindowTest, AHistoryGainingALineAtItsTopIsEditedInPlaceAsANewTextWouldShowIt) {
    struct Case {
        const char* what;
        std::string before, after;
        bool inPlace;
    };
    const Case cases[] = {
        {"below the cap", History(100), History(1, 9999) + History(100), true},
        {"at the cap", History(4096), History(1, 9999) + History(4095), true},
        {"no such edit", History(100), History(99, 1) + History(1, 9999), false},
    };
    Make();
    ASSERT_NE(m_window, nullptr);
    void* dialog = SystemWindows::FindDialog(kCaptionWide);
    std::unique_ptr<DialogWindow> reset = DialogWindow::Create(kToolDialogId, false, {});
    void* resetDialog = SystemWindows::FindDialog(L"tool");
    ASSERT_NE(resetDialog, nullptr);
    SystemWindows::CountWholeTexts(dialog, kHistory);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_window->SetDlgItemText(kHistory, c.before));
        SystemWindows::ScrollToEnd(dialog, kHistory);
        ASSERT_GT(SystemWindows::FirstVisibleLine(dialog, kHistory), 0);
        const int wholeBefore = SystemWindows::WholeTextsCounted();
        ASSERT_TRUE(m_window->SetDlgItemText(kHistory, c.after));
        // From empty, the reference is always given the whole text.
        ASSERT_TRUE(reset->SetDlgItemText(kHistory, ""));
        ASSERT_TRUE(reset->SetDlgItemText(kHistory, c.after));

        EXPECT_EQ(SystemWindows::WholeTextsCounted() == wholeBefore, c.inPlace);
        EXPECT_EQ(m_window->GetDlgItemText(kHistory), c.after);
        EXPECT_EQ(SystemWindows::ItemTextCp932(dialog, kHistory), c.after);
        EXPECT_EQ(SystemWindows::ItemText(dialog, kHistory),
                  SystemWindows::ItemText(resetDialog, kHistory));
        EXPECT_EQ(SystemWindows::FirstVisibleLine(dialog, kHistory), 0);
        EXPECT_EQ(SystemWindows::HorizontalScroll(dialog, kHistory), 0);
    }
}

struct Input {
    const char* name;
    void (*post)(void* dialog);
    int result;
};

void PrintTo(const Input& input, std::ostream* out) {
    *out << input.name;
}

const Input kInputs[] = {
    {"click", [](void* dialog) { SystemWindows::PostClick(dialog, 2); }, 2},
    {"enter", [](void* dialog) { SystemWindows::PostKey(dialog, kCheck, SystemWindows::kReturn); },
     1},
    {"escape", [](void* dialog) { SystemWindows::PostKey(dialog, kCheck, SystemWindows::kEscape); },
     2},
    {"close box", [](void* dialog) { SystemWindows::PostClose(dialog); }, -2},
};

class ModalLoopTest : public DialogWindowTest, public ::testing::WithParamInterface<Input> {};

TEST_P(ModalLoopTest, EndsOnTheCommandTheInputGives) {
    Make();
    ASSERT_NE(m_window, nullptr);
    m_window->ShowWindow(SW_SHOW);
    void* dialog = SystemWindows::FindDialog(kCaptionWide);
    GetParam().post(dialog);
    EXPECT_EQ(m_window->RunModalLoop(), GetParam().result);
    EXPECT_TRUE(m_window->IsWindowVisible()) << "the loop ends; the window stays";
}

INSTANTIATE_TEST_SUITE_P(Inputs, ModalLoopTest, ::testing::ValuesIn(kInputs), [](const auto& test) {
    std::string name = test.param.name;
    std::erase(name, ' ');
    return name;
});

// Messages posted from a worker and timer ticks reach their windows while a dialog runs.
TEST_F(DialogWindowTest, WindowQueueRunsInsideTheModalLoop) {
    int argc = 0;
    DesktopSession session(argc, nullptr);
    Make();
    ASSERT_NE(m_window, nullptr);
    std::vector<UINT> received;
    HWND target = UiQueue::RegisterWindow([&](UINT message, WPARAM wParam, LPARAM) {
        received.push_back(message);
        if (message == WM_APP)
            SetTimer(target, 1, 20);
        else if (message == WM_TIMER)
            m_window->EndModalLoop(static_cast<int>(wParam) + 40);
    });
    std::thread worker([target] { PostMessage(target, WM_APP, 0, 0); });
    EXPECT_EQ(m_window->RunModalLoop(), 41);
    worker.join();
    UiQueue::UnregisterWindow(target);
    EXPECT_EQ(received, (std::vector<UINT>{WM_APP, WM_TIMER}));
}

// The program's icon, at the system's big and small sizes.
TEST_F(DialogWindowTest, IconsAreMadeFromTheResourcesImages) {
    Make();
    ASSERT_NE(m_window, nullptr);
    m_window->SetIcon(&kMainIcon);
    void* dialog = SystemWindows::FindDialog(kCaptionWide);
    EXPECT_EQ(SystemWindows::IconWidth(dialog, true), 32);
    EXPECT_EQ(SystemWindows::IconWidth(dialog, false), 16);
    constexpr unsigned kRgb = 0xFFFFFF;
    EXPECT_EQ(SystemWindows::IconPixel(dialog, true, 11, 1) & kRgb, 0x000080u) << "navy outline";
    EXPECT_EQ(SystemWindows::IconPixel(dialog, true, 12, 3) & kRgb, 0x00FF00u) << "green land";
}

// The text converted with code page 932, in a box owned by the hidden window, so that it has no
// taskbar button; the window queue goes on meanwhile.
TEST_F(DialogWindowTest, MessageBoxShowsTheJapaneseTextWithoutTaskbarButton) {
    int argc = 0;
    DesktopSession session(argc, nullptr);
    std::wstring shown;
    std::thread user([&shown, owner = m_owner] {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (void* box = SystemWindows::FindOwnedDialog(owner)) {
                shown = SystemWindows::MessageBoxText(box);
                SystemWindows::PressOk(box);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    bool ticked = false;
    HWND target = UiQueue::RegisterWindow([&ticked](UINT, WPARAM, LPARAM) { ticked = true; });
    PostMessage(target, WM_APP, 0, 0);
    EXPECT_EQ(AfxMessageBox(kLabelText), IDOK);
    user.join();
    UiQueue::UnregisterWindow(target);
    EXPECT_EQ(shown, kLabelWide);
    EXPECT_TRUE(ticked);
}

// A second request for the box showing (a flood of menu events in its modal loop) opens no box
// inside it: the one showing comes to the top.
TEST_F(DialogWindowTest, ASecondRequestRaisesTheBoxShowing) {
    int argc = 0;
    DesktopSession session(argc, nullptr);
    Make();
    ASSERT_NE(m_window, nullptr);
    m_window->ShowWindow(SW_SHOW);
    void* dialog = SystemWindows::FindDialog(kCaptionWide);
    void* box = nullptr;
    int again = -1;
    int boxes = 0;
    bool raised = false;
    HWND target = UiQueue::RegisterWindow([&](UINT, WPARAM, LPARAM) {
        SystemWindows::BringToTop(dialog);
        again = AfxMessageBox(kLabelText);
        boxes = SystemWindows::CountOwnedDialogs(m_owner);
        raised = SystemWindows::IsAbove(box, dialog);
        SystemWindows::PressOk(box);
    });
    std::thread user([&box, target, owner = m_owner] {
        for (int attempt = 0; attempt < 200 && !box; ++attempt) {
            box = SystemWindows::FindOwnedDialog(owner);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        PostMessage(target, WM_APP, 0, 0);
    });
    EXPECT_EQ(AfxMessageBox(kLabelText), IDOK);
    user.join();
    UiQueue::UnregisterWindow(target);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(raised);
}

// Only an unowned window without the tool style gets a taskbar button.
TEST_F(DialogWindowTest, OwnedAndToolWindowsHaveNoTaskbarButton) {
    struct Case {
        UINT id;
        bool owned;
        const wchar_t* title;
        bool button;
    };
    for (const Case& c :
         {Case{kDialogId, true, kCaptionWide, false}, Case{kToolDialogId, false, L"tool", false},
          Case{kDialogId, false, kCaptionWide, true}}) {
        std::unique_ptr<DialogWindow> window = DialogWindow::Create(c.id, c.owned, {});
        ASSERT_NE(window, nullptr);
        window->ShowWindow(SW_SHOW);
        void* dialog = SystemWindows::FindDialog(c.title);
        ASSERT_NE(dialog, nullptr);
        void* owner = SystemWindows::Owner(dialog);
        const bool button =
            !owner && !SystemWindows::HasExtendedStyle(dialog, SystemWindows::kToolWindow);
        EXPECT_EQ(button, c.button) << c.id << " owned " << c.owned;
        EXPECT_FALSE(SystemWindows::HasExtendedStyle(dialog, SystemWindows::kAppWindow));
        if (owner) {
            EXPECT_FALSE(SystemWindows::IsVisible(owner));
        }
    }
}

TEST_F(DialogWindowTest, WindowsMoveAndCentreInScreenCoordinates) {
    Make();
    ASSERT_NE(m_window, nullptr);
    m_window->SetWindowPos(30, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RECT rect = m_window->GetWindowRect();
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 40);
    EXPECT_TRUE(m_window->IsWindowVisible());
    m_window->ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(m_window->IsIconic());
    m_window->ShowWindow(SW_SHOW);
    EXPECT_FALSE(m_window->IsIconic()) << "a show brings it back from the taskbar";
    m_window->CenterWindow();
    rect = m_window->GetWindowRect();
    const int width = rect.right - rect.left;
    EXPECT_NEAR(rect.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, 40);
    const RECT to{rect.left + 10, rect.top, rect.right + 10, rect.bottom};
    EXPECT_TRUE(DrawAnimatedRects(IDANI_CAPTION, &rect, &to));
    EXPECT_FALSE(DrawAnimatedRects(IDANI_CAPTION + 1, &rect, &to));
}

// The clipboard takes its data as the system's own movable blocks: handles, not addresses.
TEST_F(DialogWindowTest, GlobalMemoryIsMovable) {
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(hMem, nullptr);
    EXPECT_TRUE(SystemWindows::IsMovableBlock(hMem));
    EXPECT_EQ(GlobalFree(hMem), nullptr);
}

} // namespace
