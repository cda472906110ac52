#include "platform/core/CString.h"
#include "tests/support/seams/MemoryFault.h"
#include "platform/gui/CButton.h"
#include "platform/gui/DDX.h"
#include "platform/gui/DialogWindow.h"
#include "platform/gui/linux/dialog/ControlText.h"
#include "platform/gui/linux/dialog/DialogWindow.h"
#include "res/Resource.h"
#include "tests/gui/GuiTestApp.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>

namespace {

class ControlTexts : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        m_window = DialogWindow::Create(IDD_CHECKER, true, {});
    }

    QWidget& Control(int id) { return *static_cast<DialogWindowQt&>(*m_window).Control(id); }

    std::unique_ptr<DialogWindow> m_window;
};

// "ソ" and "表" end in 0x5C, the byte of a backslash.
const std::string kTrailBackslash = "\x83\x5C\x95\x5C";

// One history line as the program writes it, in CP932.
std::string HistoryLine(int n) {
    return "2024/05/06 07:08:" + std::to_string(n % 60) +
           " :\x83\x4F\x83\x8D\x81\x5B\x83\x6F\x83\x8B" + "203.0.113." + std::to_string(n % 256) +
           ":\x83\x8D\x81\x5B\x83\x4A\x83\x8B" + "192.168.1.20" + kTrailBackslash + "\r\n";
}

TEST_F(ControlTexts, HistoryHoldsAllOf4096LinesShownFromTheTop) {
    std::string history;
    for (int n = 0; n < 4096; ++n)
        history += HistoryLine(n);
    auto& edit = static_cast<QPlainTextEdit&>(Control(IDC_EDIT_HISTORY));
    edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());

    m_window->SetDlgItemText(IDC_EDIT_HISTORY, history);

    EXPECT_EQ(m_window->GetDlgItemText(IDC_EDIT_HISTORY), history);
    EXPECT_EQ(edit.blockCount(), 4097); // the last line end opens an empty line
    EXPECT_EQ(edit.document()->findBlockByNumber(0).text(),
              QStringLiteral("2024/05/06 07:08:0 :グローバル203.0.113.0:ローカル192.168.1.20ソ表"));
    EXPECT_EQ(edit.verticalScrollBar()->value(), 0);
}

TEST(ControlText, TextTheUserTypedIsConvertedCharacterByCharacter) {
    EnsureGuiApp();
    QLineEdit edit;
    ControlText::Set(edit, "old");
    edit.setText(QStringLiteral("ソ\U0001F600"));
    EXPECT_EQ(ControlText::Get(edit), "\x83\x5C?");
}

TEST_F(ControlTexts, DataExchangeMovesMembersToControlsAndBack) {
    CButton button;
    CString history(HistoryLine(1).c_str());
    CString source("http://checkip.dyndns.org/");
    int hidden = 1;
    CDataExchange toControls(*m_window, FALSE);
    DDX_Control(&toControls, IDOK, button);
    DDX_Text(&toControls, IDC_EDIT_HISTORY, history);
    DDX_Text(&toControls, IDC_EDIT_SOURCE, source);
    DDX_Check(&toControls, IDC_CHECK_HIDESTART, hidden);

    button.SetWindowText("IP\x83\x60\x83\x46\x83\x62\x83\x4E\x92\x86(&C)");
    EXPECT_EQ(static_cast<QAbstractButton&>(Control(IDOK)).text(),
              QStringLiteral("IPチェック中(&C)"));
    static_cast<QAbstractButton&>(Control(IDC_CHECK_HIDESTART)).click();

    CString historyBack, sourceBack;
    int hiddenBack = 1;
    CDataExchange toMembers(*m_window, TRUE);
    DDX_Text(&toMembers, IDC_EDIT_HISTORY, historyBack);
    DDX_Text(&toMembers, IDC_EDIT_SOURCE, sourceBack);
    DDX_Check(&toMembers, IDC_CHECK_HIDESTART, hiddenBack);
    EXPECT_EQ(historyBack, history);
    EXPECT_EQ(sourceBack, source);
    EXPECT_EQ(hiddenBack, 0);
}

std::string History(int lines, int first = 0) {
    std::string history;
    for (int n = first; n < first + lines; ++n)
        history += HistoryLine(n);
    return history;
}

// A history that gains a line at its top, below its cap and at it (where its last line goes),
// is edited in place and ends as a full reset would leave it: the same lines shown, from the
// top, and the same bytes read back. A text that is no such edit is reset.
TEST_F(ControlTexts, AHistoryGainingALineAtItsTopIsEditedInPlaceAsAResetWouldShowIt) {
    struct Case {
        const char* what;
        std::string before, after;
        bool inPlace;
    };
    const Case cases[] = {
        {"below the cap", History(100), HistoryLine(9999) + History(100), true},
        {"at the cap", History(4096), HistoryLine(9999) + History(4095), true},
        {"no such edit", History(100), History(99, 1) + HistoryLine(9999), false},
    };
    std::unique_ptr<DialogWindow> reset = DialogWindow::Create(IDD_CHECKER, true, {});
    auto& resetEdit = static_cast<QPlainTextEdit&>(
        *static_cast<DialogWindowQt&>(*reset).Control(IDC_EDIT_HISTORY));
    auto& edit = static_cast<QPlainTextEdit&>(Control(IDC_EDIT_HISTORY));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_window->SetDlgItemText(IDC_EDIT_HISTORY, c.before);
        edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
        int charsAdded = -1;
        auto watch = QObject::connect(edit.document(), &QTextDocument::contentsChange,
                                      [&](int, int, int added) { charsAdded = added; });
        m_window->SetDlgItemText(IDC_EDIT_HISTORY, c.after);
        QObject::disconnect(watch);
        reset->SetDlgItemText(IDC_EDIT_HISTORY, c.after);

        EXPECT_EQ(charsAdded > 0 && charsAdded < 100, c.inPlace) << charsAdded; // one line
        EXPECT_EQ(m_window->GetDlgItemText(IDC_EDIT_HISTORY), c.after);
        EXPECT_EQ(edit.toPlainText(), resetEdit.toPlainText());
        EXPECT_EQ(edit.blockCount(), resetEdit.blockCount());
        EXPECT_EQ(edit.document()->isUndoAvailable(), resetEdit.document()->isUndoAvailable());
        EXPECT_EQ(edit.verticalScrollBar()->value(), 0);
        EXPECT_EQ(edit.verticalScrollBar()->maximum(), resetEdit.verticalScrollBar()->maximum());
    }
}

// Memory runs out at one allocation of a transfer of a full history (about 300 KB), each in
// turn: the exchange throws the platform's CMemoryException, and what it was to replace stays
// as it was, the member on a read, the control (its bytes and what it shows) on a write.
TEST_F(ControlTexts, AHistoryTransferThatRunsOutOfMemoryThrowsAndReplacesNothing) {
    const std::string shown = History(4096);
    const std::string kept = HistoryLine(9999) + History(4095);
    ASSERT_GT(shown.size(), 280'000u);
    auto& edit = static_cast<QPlainTextEdit&>(Control(IDC_EDIT_HISTORY));
    for (BOOL bSaveAndValidate : {TRUE, FALSE}) {
        int failures = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE((bSaveAndValidate ? "read, allocation " : "write, allocation ") +
                         std::to_string(n));
            ASSERT_TRUE(m_window->SetDlgItemText(IDC_EDIT_HISTORY, shown));
            CString member(kept);
            CDataExchange exchange(*m_window, bSaveAndValidate);
            MemoryFault::FailNthAllocation(n);
            bool thrown = false;
            try {
                DDX_Text(&exchange, IDC_EDIT_HISTORY, member);
            } catch (const CMemoryException&) {
                thrown = true;
            }
            const bool failed = !MemoryFault::NthAllocationPending();
            MemoryFault::Disarm();
            EXPECT_EQ(thrown, failed);
            if (!failed) {
                EXPECT_EQ(member.View(), bSaveAndValidate ? shown : kept);
                EXPECT_EQ(m_window->GetDlgItemText(IDC_EDIT_HISTORY),
                          bSaveAndValidate ? shown : kept);
                break;
            }
            ++failures;
            EXPECT_EQ(member.View(), kept);
            EXPECT_EQ(m_window->GetDlgItemText(IDC_EDIT_HISTORY), shown);
            EXPECT_EQ(edit.document()->findBlockByNumber(0).text().left(20),
                      QStringLiteral("2024/05/06 07:08:0 :"));
            ASSERT_LT(n, 100);
        }
        // A read: at least the control's bytes and the member's copy; a write: at least the
        // shown form's conversion.
        EXPECT_GE(failures, bSaveAndValidate ? 2 : 1);
    }
}

// A caption that cannot be set stays as it was; reading one back throws CMemoryException. The
// caption is long enough for its bytes to need memory of their own.
TEST_F(ControlTexts, ACaptionThatRunsOutOfMemoryStaysAsItWas) {
    CButton button;
    ASSERT_TRUE(button.SubclassDlgItem(IDOK, *m_window));
    button.SetWindowText("the caption before");
    MemoryFault::FailNthAllocation(1);
    button.SetWindowText("after");
    EXPECT_FALSE(MemoryFault::NthAllocationPending());
    CString caption;
    MemoryFault::FailNthAllocation(1);
    EXPECT_THROW(button.GetWindowText(caption), CMemoryException);
    MemoryFault::Disarm();
    button.GetWindowText(caption);
    EXPECT_EQ(caption.View(), "the caption before");
    EXPECT_EQ(static_cast<QAbstractButton&>(Control(IDOK)).text(),
              QStringLiteral("the caption before"));
}

} // namespace
