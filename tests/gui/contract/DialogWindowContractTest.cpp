#include "platform/core/CString.h"
#include "platform/gui/DDX.h"
#include "platform/gui/DialogWindow.h"
#include "platform/gui/Resources.h"
#include "res/Resource.h"
#include "res/ResourceTables.h"
#include "tests/gui/contract/ContractDesktop.h"
#include "tests/support/CannotRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What every backend's dialog windows promise, run against each.
namespace {

class DialogWindowContract : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ContractDesktop::Ready())
            CANNOT_RUN_HERE("needs a display");
        AfxSetResourceHandle(kResources);
        m_window = DialogWindow::Create(IDD_CHECKER, true,
                                        {[this](int id) { m_commands.push_back(id); }, {}});
        ASSERT_NE(m_window, nullptr);
    }

    std::unique_ptr<DialogWindow> m_window;
    std::vector<int> m_commands;
};

// "ソ" and "表" end in 0x5C, the byte of a backslash.
const std::string kTrailBackslash = "\x83\x5C\x95\x5C";

TEST_F(DialogWindowContract, TextsReadBackByteForByte) {
    const std::string texts[] = {
        "",
        "http://checkip.dyndns.com/",
        kTrailBackslash,
        "a\x81",                      // a lead byte without its trail byte
        "\xA0\xFD\xFE\xFF",           // bytes that are no CP932 at all
        "line 1\r\nline 2\nline 3\r", // line ends of every kind
    };
    for (int id : {IDC_EDIT_HISTORY, IDC_EDIT_SOURCE, IDOK, IDC_CHECK_HIDESTART}) {
        for (const std::string& text : texts) {
            EXPECT_TRUE(m_window->SetDlgItemText(id, text));
            EXPECT_EQ(m_window->GetDlgItemText(id), text) << "control " << id;
        }
    }
    m_window->SetWindowText(kTrailBackslash);
    EXPECT_EQ(m_window->GetWindowText(), kTrailBackslash);

    EXPECT_FALSE(m_window->SetDlgItemText(4242, "x"));
    EXPECT_EQ(m_window->GetDlgItemText(4242), "");
}

TEST_F(DialogWindowContract, CheckBoxesAloneTakeAChecks) {
    EXPECT_TRUE(m_window->CheckDlgButton(IDC_CHECK_HIDESTART, BST_CHECKED));
    EXPECT_EQ(m_window->IsDlgButtonChecked(IDC_CHECK_HIDESTART), BST_CHECKED);
    EXPECT_TRUE(m_window->CheckDlgButton(IDC_CHECK_HIDESTART, BST_UNCHECKED));
    EXPECT_EQ(m_window->IsDlgButtonChecked(IDC_CHECK_HIDESTART), BST_UNCHECKED);
    EXPECT_FALSE(m_window->CheckDlgButton(IDOK, BST_CHECKED));
    EXPECT_FALSE(m_window->CheckDlgButton(IDC_EDIT_SOURCE, BST_CHECKED));
    // A check the program sets is no click: no command comes of it.
    EXPECT_TRUE(m_commands.empty());
}

TEST_F(DialogWindowContract, DataExchangeWithAMissingControlFails) {
    CString text;
    CDataExchange exchange(*m_window, TRUE);
    EXPECT_THROW(DDX_Text(&exchange, 4711, text), CUserException);
}

TEST_F(DialogWindowContract, ModalLoopEndedBeforeItRunsShowsNothing) {
    m_window->EndModalLoop(5);
    EXPECT_EQ(m_window->RunModalLoop(), 5);
    EXPECT_FALSE(m_window->IsWindowVisible());
}

} // namespace
