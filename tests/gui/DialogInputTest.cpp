#include "platform/gui/DialogWindow.h"
#include "platform/gui/linux/dialog/DialogWindow.h"
#include "res/Resource.h"
#include "tests/gui/GuiTestApp.h"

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
                                             m_checkAtLastCommand =
                                                 m_window->IsDlgButtonChecked(IDC_CHECK_HIDESTART);
                                         },
                                         [this] { ++m_closes; }});
        m_window->ShowWindow(SW_SHOW);
    }

    void Press(int control, Qt::Key key) {
        QWidget* target = Widget().Control(control);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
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

    EXPECT_FALSE(Widget().close());
    EXPECT_EQ(m_closes, 1);
    EXPECT_TRUE(m_window->IsWindowVisible());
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
