/*
 * Sends keys, clicks and a close request to the main window and checks what it reports. The
 * fixture's two callbacks only record commands and close requests, so the window stays open and a
 * test can go on after a cancel. Keys are sent as events straight to a chosen widget; only the
 * mnemonic test activates the window first.
 */
#include "platform/gui/DialogWindow.h"
#include "platform/gui/linux/dialog/DialogWindow.h"
#include "res/Resource.h"
#include "res/Texts.h"
#include "tests/gui/GuiTestApp.h"
#include "tests/gui/SpinUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The main window, shown, recording what it reports.
class DialogInput : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        m_window = DialogWindow::Create(IDD_CHECKER, true,
                                        {[this](int id) {
                                             m_commands.push_back(id);
                                             // Read inside the callback: asked after the click, it
                                             // could not tell whether the box had switched before
                                             // or after its command.
                                             m_checkAtLastCommand =
                                                 m_window->IsDlgButtonChecked(IDC_CHECK_HIDESTART);
                                         },
                                         [this] { ++m_closes; }});
        m_window->ShowWindow(SW_SHOW);
    }

    void Press(int control, Qt::Key key) { PressOn(Widget().Control(control), key); }

    // sendEvent delivers at once, so the press has been handled when this returns. No key release
    // follows.
    static void PressOn(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
    }

    DialogWindowQt& Widget() { return static_cast<DialogWindowQt&>(*m_window); }

    std::unique_ptr<DialogWindow> m_window;
    std::vector<int> m_commands;
    int m_closes = 0;
    UINT m_checkAtLastCommand = BST_UNCHECKED;
};

TEST_F(DialogInput, EnterInTheHistoryStaysThereElsewhereItPressesTheDefaultButton) {
    Press(IDC_EDIT_HISTORY, Qt::Key_Return);
    EXPECT_TRUE(m_commands.empty());
    Press(IDC_EDIT_SOURCE, Qt::Key_Return);
    Press(IDC_CHECK_HIDESTART, Qt::Key_Enter);
    EXPECT_EQ(m_commands, (std::vector<int>{IDOK, IDOK}));
}

TEST_F(DialogInput, EscIsCancelAndTheCloseBoxOnlyAsks) {
    Press(IDC_EDIT_HISTORY, Qt::Key_Escape);
    EXPECT_EQ(m_commands, std::vector<int>{IDCANCEL});

    // False means that the close was refused: the window passes the request to its second callback
    // and stays visible.
    EXPECT_FALSE(Widget().close());
    EXPECT_EQ(m_closes, 1);
    EXPECT_TRUE(m_window->IsWindowVisible());
}

TEST_F(DialogInput, TabVisitsTheTabStopsInTheTemplatesOrder) {
    const int order[] = {IDCANCEL,
                         IDC_EDIT_HISTORY,
                         IDC_BUTTON_HIDE,
                         IDC_EDIT_SOURCE,
                         IDC_CHECK_HIDESTART,
                         IDC_BUTTON_COPY,
                         IDOK};
    // The focus starts on IDOK, so the list begins with the control after it and comes back to
    // IDOK with the seventh Tab.
    ASSERT_EQ(Widget().focusWidget(), Widget().Control(IDOK));
    for (int id : order) {
        // The key goes to whichever widget has the focus now, so the multi-line history must also
        // pass Tab on.
        PressOn(Widget().focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(Widget().focusWidget(), Widget().Control(id)) << "after Tab to " << id;
    }
}

// Alt and the letter underlined in a caption press that button, wherever the focus is.
TEST_F(DialogInput, MnemonicsPressTheirButtons) {
    m_window->SetDlgItemText(IDOK, IDS_BUTTON_CHECKING);
    Widget().activateWindow();
    // Qt matches shortcuts against the active window, and activation may arrive only through the
    // event loop.
    ASSERT_TRUE(SpinUntil([&] { return QApplication::activeWindow() == &Widget(); }));
    const struct {
        Qt::Key key;
        int id;
    } mnemonics[] = {{Qt::Key_C, IDOK}, {Qt::Key_H, IDC_BUTTON_HIDE}, {Qt::Key_E, IDCANCEL}};
    for (const auto& m : mnemonics) {
        PressOn(Widget().Control(IDC_EDIT_HISTORY), m.key, Qt::AltModifier);
        EXPECT_TRUE(SpinUntil([&] { return !m_commands.empty() && m_commands.back() == m.id; }))
            << "mnemonic of " << m.id;
        // Emptied so that the next wait can only be met by a new command.
        m_commands.clear();
    }
}

TEST_F(DialogInput, ButtonsAndTheCheckBoxReportTheirIds) {
    auto click = [&](int id) { qobject_cast<QAbstractButton*>(Widget().Control(id))->click(); };
    click(IDC_BUTTON_COPY);
    click(IDC_BUTTON_HIDE);
    click(IDC_CHECK_HIDESTART);
    EXPECT_EQ(m_commands,
              (std::vector<int>{IDC_BUTTON_COPY, IDC_BUTTON_HIDE, IDC_CHECK_HIDESTART}));
    // The automatic check box has switched by the time its command arrives.
    EXPECT_EQ(m_checkAtLastCommand, BST_CHECKED);
}

} // namespace
