/*
 * Checks the roles, names, label relations, text and actions that the controls expose through
 * QAccessible. The fixture creates and shows a new window for each test, and its command callback
 * appends control ids to a list. A test can thus act through an accessibility interface and then
 * see which commands the window reported.
 */
#include "platform/gui/DialogWindow.h"
#include "platform/gui/linux/dialog/DialogWindow.h"
#include "res/Resource.h"
#include "res/Texts.h"
#include "tests/gui/GuiTestApp.h"
#include "tests/gui/SpinUntil.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QCheckBox>

#include <gtest/gtest.h>

#include <vector>

// The main window as a screen reader meets it, through Qt's accessibility interfaces, which
// Qt's AT-SPI bridge hands on as they are.
namespace {

class DialogAccessibility : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        m_window = DialogWindow::Create(IDD_CHECKER, true,
                                        {[this](int id) { m_commands.push_back(id); }, {}});
        // Button 1's caption comes at run time, as the program sets it.
        m_window->SetDlgItemText(IDOK, IDS_BUTTON_CHECKING);
        m_window->ShowWindow(SW_SHOW);
    }

    DialogWindowQt& Widget() { return static_cast<DialogWindowQt&>(*m_window); }
    // Qt owns and caches the interface of an object, so the result is not deleted here, and asking
    // twice for one id gives the same pointer. The label test relies on that when it compares
    // pointers.
    QAccessibleInterface* Of(int id) {
        return QAccessible::queryAccessibleInterface(Widget().Control(id));
    }

    std::unique_ptr<DialogWindow> m_window;
    std::vector<int> m_commands;
};

QString Name(QAccessibleInterface* control) {
    return control->text(QAccessible::Name);
}

TEST_F(DialogAccessibility, EveryControlHasItsRoleAndName) {
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&Widget());
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(Name(dialog), QStringLiteral("ピロネア ver1.6.0.0"));

    // A mnemonic shows as the button shows it, without its "&".
    const struct {
        int id;
        QAccessible::Role role;
        QString name;
    } controls[] = {
        {IDOK, QAccessible::Button, QStringLiteral("IPチェック中(C)")},
        {IDCANCEL, QAccessible::Button, QStringLiteral("終了(E)")},
        {IDC_EDIT_HISTORY, QAccessible::EditableText, QStringLiteral("IPアドレス")},
        {IDC_BUTTON_HIDE, QAccessible::Button, QStringLiteral("ウィンドウを隠す(H)")},
        {IDC_EDIT_SOURCE, QAccessible::EditableText, QStringLiteral("グローバルIPアドレス取得先")},
        {IDC_CHECK_HIDESTART, QAccessible::CheckBox, QStringLiteral("起動時にウィンドウを隠す")},
        {IDC_BUTTON_COPY, QAccessible::Button,
         QStringLiteral("グローバルIPをクリップボードにコピーする")},
    };
    for (const auto& c : controls) {
        QAccessibleInterface* control = Of(c.id);
        EXPECT_EQ(control->role(), c.role) << "control " << c.id;
        // An edit field has no caption of its own, so the name expected of it is its label's text.
        EXPECT_EQ(Name(control), c.name) << "control " << c.id;
    }
}

TEST_F(DialogAccessibility, EachFieldIsLabelledByTheTextAboveItAndNothingElseIs) {
    const struct {
        int id;
        QString label;
    } fields[] = {
        {IDC_EDIT_HISTORY, QStringLiteral("IPアドレス")},
        {IDC_EDIT_SOURCE, QStringLiteral("グローバルIPアドレス取得先")},
    };
    for (const auto& f : fields) {
        // Asked of a field, Label yields what labels it; asked of a label, Labelled yields what it
        // labels. Both directions are checked, so a label tied to the wrong field would show up.
        const auto labels = Of(f.id)->relations(QAccessible::Label);
        // Stops the test here, since front() on an empty list is undefined.
        ASSERT_EQ(labels.size(), 1) << "control " << f.id;
        QAccessibleInterface* label = labels.front().first;
        EXPECT_EQ(label->role(), QAccessible::StaticText);
        EXPECT_EQ(Name(label), f.label);
        const auto labelled = label->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled.front().first, Of(f.id));
    }
    // These controls carry captions of their own, so a label relation here would mean that a
    // neighbouring text had been tied to them.
    for (int id : {IDOK, IDCANCEL, IDC_BUTTON_HIDE, IDC_CHECK_HIDESTART, IDC_BUTTON_COPY})
        EXPECT_TRUE(Of(id)->relations(QAccessible::Label).empty()) << "control " << id;
}

TEST_F(DialogAccessibility, TheFieldsReadAsTextThatCannotBeChanged) {
    // Set with CR LF line ends, the history is read through the text interface with LF alone: two
    // lines of six letters and one line end each make 14 characters.
    m_window->SetDlgItemText(IDC_EDIT_HISTORY, "line 1\r\nline 2\r\n");
    m_window->SetDlgItemText(IDC_EDIT_SOURCE, "http://checkip.dyndns.com/");
    const struct {
        int id;
        QString text;
    } fields[] = {
        {IDC_EDIT_HISTORY, QStringLiteral("line 1\nline 2\n")},
        {IDC_EDIT_SOURCE, QStringLiteral("http://checkip.dyndns.com/")},
    };
    for (const auto& f : fields) {
        QAccessibleInterface* field = Of(f.id);
        QAccessibleTextInterface* text = field->textInterface();
        ASSERT_TRUE(text) << "control " << f.id;
        EXPECT_EQ(text->text(0, text->characterCount()), f.text) << "control " << f.id;
        EXPECT_TRUE(field->state().readOnly) << "control " << f.id;
    }
}

TEST_F(DialogAccessibility, ButtonsPressedThroughTheirActionsReportTheirCommands) {
    const int buttons[] = {IDOK, IDCANCEL, IDC_BUTTON_HIDE, IDC_BUTTON_COPY};
    for (int id : buttons) {
        QAccessibleActionInterface* actions = Of(id)->actionInterface();
        ASSERT_TRUE(actions) << "control " << id;
        actions->doAction(QAccessibleActionInterface::pressAction());
        // A press may complete only once events are processed, hence the wait. The last entry is
        // compared because the ids gather over the whole loop.
        EXPECT_TRUE(SpinUntil([&] { return !m_commands.empty() && m_commands.back() == id; }))
            << "control " << id;
    }
    // The full list shows that each button reported exactly once, in the order pressed.
    EXPECT_EQ(m_commands, std::vector<int>(std::begin(buttons), std::end(buttons)));
    // The key comes from the mnemonic in the caption that SetUp gives the button at run time.
    EXPECT_EQ(Of(IDOK)->actionInterface()->keyBindingsForAction(
                  QAccessibleActionInterface::pressAction()),
              QStringList{QStringLiteral("Alt+C")});
}

// A screen reader toggles the box without a click: the program must hear of it all the same.
TEST_F(DialogAccessibility, TheCheckBoxToggledThroughItsActionReportsItsCommand) {
    Of(IDC_CHECK_HIDESTART)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    // Compared without a wait: the command has to be reported before doAction returns.
    EXPECT_EQ(m_commands, std::vector<int>{IDC_CHECK_HIDESTART});
    EXPECT_EQ(m_window->IsDlgButtonChecked(IDC_CHECK_HIDESTART), BST_CHECKED);
}

} // namespace
