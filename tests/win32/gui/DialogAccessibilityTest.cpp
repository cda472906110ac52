/*
 * Drives the program's main window from the system's side: ReaderView reads what a screen reader
 * would get from each control, and SystemWindows posts keys to the controls and finds the focus.
 * The fixture builds the window from the program's own resources and only records its commands and
 * close requests. A keyboard test posts a key, calls Settle so that the key is handled, and then
 * checks the focus or the recorded ids; checked before Settle, they would still be those from
 * before the key.
 */
#include "platform/gui/DialogWindow.h"
#include "platform/gui/Resources.h"
#include "platform/gui/win32/dialog/DialogApi.h"
#include "res/Resource.h"
#include "res/ResourceTables.h"
#include "res/Texts.h"
#include "tests/gui/contract/ContractDesktop.h"
#include "tests/support/CannotRun.h"
#include "tests/win32/gui/ReaderView.h"
#include "tests/win32/gui/SystemWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The program's main window as a screen reader and the keyboard meet it on Windows' side.
namespace {

class MainWindowAccess : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ContractDesktop::Ready())
            CANNOT_RUN_HERE("needs a display");
        AfxSetResourceHandle(kResources);
        // Both handlers only take notes, so neither a command nor a close request ends the window,
        // and Settle is free to use close requests as markers in the queue.
        m_window = DialogWindow::Create(
            IDD_CHECKER, true,
            {[this](int id) { m_commands.push_back(id); }, [this] { ++m_closes; }});
        ASSERT_NE(m_window, nullptr);
        // Button 1's caption comes at run time, as the program sets it.
        m_window->SetDlgItemText(IDOK, IDS_BUTTON_CHECKING);
        m_window->ShowWindow(SW_SHOW);
        m_dialog = SystemWindows::FindDialog(L"ピロネア ver1.6.0.0");
        ASSERT_NE(m_dialog, nullptr);
    }

    // Handles what was posted, and what its handling posts in turn (a key's character), up to a
    // second close request posted behind it.
    void Settle() {
        // The count goes on from test step to test step, so the targets below are relative to
        // where it stands now.
        const int closes = m_closes;
        SystemWindows::PostClose(m_dialog);
        DialogApi::RunLoop([&] {
            // From 0, the first close request brings the count to 1. This branch then posts the
            // second request and adds one itself, giving 2, so that it cannot run twice. The
            // second request brings 3 and ends the loop, by which time a character posted while
            // the key was handled has had its turn.
            if (m_closes == closes + 1) {
                SystemWindows::PostClose(m_dialog);
                ++m_closes;
            }
            return m_closes == closes + 3;
        });
    }

    std::unique_ptr<DialogWindow> m_window;
    void* m_dialog = nullptr;
    std::vector<int> m_commands;
    // Not a plain number of close requests: each Settle raises it by three, two requests and its
    // own step between them.
    int m_closes = 0;
};

TEST_F(MainWindowAccess, EveryControlHasItsNameAndEachFieldIsText) {
    // Each field is named by the label above it, though the template lists the label after it.
    const struct {
        int id;
        std::wstring name;
        std::wstring shortcut;
    } controls[] = {
        {IDOK, L"IPチェック中(C)", L"Alt+C"},
        {IDCANCEL, L"終了(E)", L"Alt+E"},
        {IDC_EDIT_HISTORY, L"IPアドレス", L""},
        {IDC_BUTTON_HIDE, L"ウィンドウを隠す(H)", L"Alt+H"},
        {IDC_EDIT_SOURCE, L"グローバルIPアドレス取得先", L""},
        {IDC_CHECK_HIDESTART, L"起動時にウィンドウを隠す", L""},
        {IDC_BUTTON_COPY, L"グローバルIPをクリップボードにコピーする", L""},
    };
    for (const auto& c : controls) {
        const ReaderView::Control control = ReaderView::Read(m_dialog, c.id);
        ASSERT_TRUE(control.found) << c.id;
        EXPECT_EQ(control.name, c.name) << c.id;
        EXPECT_EQ(control.shortcut, c.shortcut) << c.id;
    }
    // A field that gains a name must still be announced as text.
    for (int field : {IDC_EDIT_HISTORY, IDC_EDIT_SOURCE})
        EXPECT_EQ(ReaderView::Read(m_dialog, field).role, ReaderView::kRoleText) << field;
}

// Only the name is the window's own: the text, and the way back to the control, are the
// system's.
TEST_F(MainWindowAccess, ANamedFieldReadsAsTheSystemsField) {
    m_window->SetDlgItemText(IDC_EDIT_SOURCE, "http://192.0.2.1/check");
    const ReaderView::Control source = ReaderView::Read(m_dialog, IDC_EDIT_SOURCE);
    EXPECT_EQ(source.value, L"http://192.0.2.1/check");
    EXPECT_EQ(source.window, SystemWindows::ControlWindow(m_dialog, IDC_EDIT_SOURCE));
    // A second text shows that the value is read afresh and not kept from the first reading.
    m_window->SetDlgItemText(IDC_EDIT_SOURCE, "http://192.0.2.2/");
    EXPECT_EQ(ReaderView::Read(m_dialog, IDC_EDIT_SOURCE).value, L"http://192.0.2.2/");
}

TEST_F(MainWindowAccess, TabFollowsTheTemplatesOrder) {
    // The first button stands at both ends, so the last of the seven steps checks that Tab wraps
    // round.
    const int order[] = {IDOK,
                         IDCANCEL,
                         IDC_EDIT_HISTORY,
                         IDC_BUTTON_HIDE,
                         IDC_EDIT_SOURCE,
                         IDC_CHECK_HIDESTART,
                         IDC_BUTTON_COPY,
                         IDOK};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        SystemWindows::PostKey(m_dialog, order[i], SystemWindows::kTab);
        Settle();
        EXPECT_EQ(SystemWindows::FocusedId(m_dialog), order[i + 1]) << "Tab from " << order[i];
    }
    EXPECT_TRUE(m_commands.empty());
}

TEST_F(MainWindowAccess, KeysPressTheirButtons) {
    // Each Alt key is posted to a control other than its button, so the press has to find the
    // button by its letter. Enter gives the default button's command from the source field and the
    // check box, but none from the history.
    const struct {
        const char* keys;
        std::function<void(void*)> press;
        std::vector<int> commands;
    } cases[] = {
        {"Alt+C", [](void* d) { SystemWindows::PostAltKey(d, IDC_EDIT_SOURCE, L'c'); }, {IDOK}},
        {"Alt+H",
         [](void* d) { SystemWindows::PostAltKey(d, IDC_EDIT_HISTORY, L'h'); },
         {IDC_BUTTON_HIDE}},
        {"Alt+E", [](void* d) { SystemWindows::PostAltKey(d, IDC_BUTTON_COPY, L'e'); }, {IDCANCEL}},
        {"Esc in the history",
         [](void* d) { SystemWindows::PostKey(d, IDC_EDIT_HISTORY, SystemWindows::kEscape); },
         {IDCANCEL}},
        {"Enter in the source URL",
         [](void* d) { SystemWindows::PostKey(d, IDC_EDIT_SOURCE, SystemWindows::kReturn); },
         {IDOK}},
        {"Enter on the check box",
         [](void* d) { SystemWindows::PostKey(d, IDC_CHECK_HIDESTART, SystemWindows::kReturn); },
         {IDOK}},
        {"Enter in the history",
         [](void* d) { SystemWindows::PostKey(d, IDC_EDIT_HISTORY, SystemWindows::kReturn); },
         {}},
    };
    for (const auto& c : cases) {
        // The window is shared by all the cases, so the ids of the case before must go first.
        m_commands.clear();
        c.press(m_dialog);
        Settle();
        EXPECT_EQ(m_commands, c.commands) << c.keys;
    }
}

} // namespace
