/*
 * Runs real dialogs modally and checks the order in which their messages arrive and how each run
 * ends. A dialog subclass writes messages that reach its window procedure into a log of short
 * strings and offers two hooks, one called inside OnInitDialog and one queued on Qt's event loop.
 * A test typically sets a hook, calls DoModal, which blocks until something ends the dialog, and
 * then compares the result, the log and the members. What holds only while the window lives is
 * captured inside the hooks.
 */
#include "platform/app/AfxMessageBox.h"
#include "platform/app/CWinApp.h"
#include "tests/support/seams/ExecutablePathOverride.h"
#include "platform/gui/CDialog.h"
#include "platform/gui/DDX.h"
#include "platform/gui/linux/dialog/DialogWindow.h"
#include "platform/gui/ExclamationBox.h"
#include "platform/gui/UiQueuePump.h"
#include "res/Resource.h"
#include "tests/gui/GuiTestApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_NOTE = WM_APP + 1;
// Differs from IDOK, IDCANCEL and -1, so a run that returns it was ended by the test's own
// EndDialog.
constexpr int kAbandoned = 77;

// A dialog that notes the messages it sees, in the words of the test.
class CNotingDlg : public CDialog {
public:
    explicit CNotingDlg(UINT nIDTemplate = IDD_CHECKER) : CDialog(nIDTemplate) {}

    // Run at the end of OnInitDialog, and once the modal loop runs.
    std::function<void(CNotingDlg&)> m_onInit;
    std::function<void(CNotingDlg&)> m_inLoop;
    std::vector<std::string> m_log;
    int m_nCheck = 0;
    // The control that m_nCheck is exchanged with; an id the template lacks, such as 4711, makes
    // the transfer fail.
    int m_nCheckControl = IDC_CHECK_HIDESTART;

    bool IsShown() const { return Window() && Window()->IsWindowVisible(); }
    void Tick(int id) { Window()->CheckDlgButton(id, BST_CHECKED); }
    DialogWindowQt& Widget() const { return static_cast<DialogWindowQt&>(*Window()); }
    using CDialog::OnOK;

protected:
    // An entry is logged before the base class acts, so whatever the base sets off in turn is
    // logged after it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_CREATE:
            m_log.push_back("create");
            break;
        case WM_DESTROY:
            m_log.push_back("destroy");
            break;
        case WM_CLOSE:
            m_log.push_back("close");
            break;
        case WM_COMMAND:
            m_log.push_back("command " + std::to_string(wParam));
            break;
        case WM_TIMER:
            m_log.push_back("tick " + std::to_string(wParam));
            break;
        case WM_NOTE:
            m_log.push_back("note " + std::to_string(wParam));
            break;
        default:
            break;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
    BOOL OnInitDialog() override {
        m_log.push_back("init");
        const BOOL bResult = CDialog::OnInitDialog();
        if (m_onInit)
            m_onInit(*this);
        // A zero timer fires only when an event loop next runs, so this hook comes after
        // OnInitDialog has returned. The lambda holds a bare this: a dialog with the hook set must
        // still exist when the loop runs.
        if (m_inLoop)
            QTimer::singleShot(0, [this] { m_inLoop(*this); });
        return bResult;
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, m_nCheckControl, m_nCheck); }
};

class DialogTest : public testing::Test {
protected:
    void SetUp() override { EnsureGuiApp(); }
};

TEST_F(DialogTest, WithoutItsTemplateDoModalReturnsMinusOne) {
    CNotingDlg dlg(4711);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(dlg.m_log.empty());
}

// Ended during its initialisation, the dialog is never shown; its window lives from WM_CREATE
// before OnInitDialog to WM_DESTROY.
TEST_F(DialogTest, EndedDuringInitialisationItIsNeverShown) {
    CNotingDlg dlg(IDD_HOST); // a visible template
    bool bShown = true;
    HWND hWnd = nullptr;
    dlg.m_onInit = [&](CNotingDlg& d) {
        // Saved here because m_hWnd is null again once DoModal has returned, and the last check
        // needs the old handle.
        hWnd = d.m_hWnd;
        d.EndDialog(IDOK);
        bShown = d.IsShown();
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(bShown);
    EXPECT_NE(hWnd, nullptr);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_log, (std::vector<std::string>{"create", "init", "destroy"}));
    EXPECT_FALSE(PostMessage(hWnd, WM_NOTE, 0, 0)); // the handle is gone
}

// Esc and the close box cancel; OK takes the controls into the members first.
TEST_F(DialogTest, CancelAndOkEndTheModalRun) {
    // Each row ends the run in another way. nCheck is the member's value afterwards: the OK row
    // ticks the box and the transfer turns 0 into 1, while the other rows leave the box alone and
    // expect 0.
    struct Case {
        const char* name;
        std::function<void(CNotingDlg&)> action;
        INT_PTR result;
        int nCheck;
    };
    const Case cases[] = {
        {"Esc", [](CNotingDlg& d) { d.Widget().reject(); }, IDCANCEL, 0},
        {"close box", [](CNotingDlg& d) { d.Widget().close(); }, IDCANCEL, 0},
        {"OK",
         [](CNotingDlg& d) {
             d.Tick(IDC_CHECK_HIDESTART);
             d.SendMessage(WM_COMMAND, IDOK);
         },
         IDOK, 1},
    };
    for (const Case& c : cases) {
        CNotingDlg dlg;
        bool bShown = false;
        dlg.m_inLoop = [&](CNotingDlg& d) {
            bShown = d.IsShown();
            c.action(d);
        };
        EXPECT_EQ(dlg.DoModal(), c.result) << c.name;
        EXPECT_TRUE(bShown) << c.name;
        EXPECT_EQ(dlg.m_nCheck, c.nCheck) << c.name;
    }
}

// A failed transfer keeps the dialog open at OK, and ends it at initialisation.
TEST_F(DialogTest, AFailedTransferKeepsOkFromEndingAndEndsTheInitialisation) {
    CNotingDlg broken;
    broken.m_nCheckControl = 4711;
    EXPECT_EQ(broken.DoModal(), -1);

    CNotingDlg dlg;
    BOOL bTransferred = TRUE;
    dlg.m_inLoop = [&](CNotingDlg& d) {
        // The id is spoilt only now, after the transfer at initialisation has succeeded, so OK
        // meets the failure in a running dialog.
        d.m_nCheckControl = 4711;
        d.OnOK();
        bTransferred = d.UpdateData(TRUE);
        d.EndDialog(kAbandoned);
    };
    EXPECT_EQ(dlg.DoModal(), kAbandoned);
    EXPECT_FALSE(bTransferred);
}

// While the modal loop runs, messages posted from any thread and timer ticks arrive, posted
// messages before the ticks that follow them.
TEST_F(DialogTest, PostedMessagesAndTicksArriveInTheModalLoop) {
    UiQueuePump pump;
    CNotingDlg dlg;
    dlg.m_inLoop = [](CNotingDlg& d) {
        d.SetTimer(5, 1);
        // The join makes the order certain: note 1 is in the queue before note 2 is posted.
        std::thread([hWnd = d.m_hWnd] { PostMessage(hWnd, WM_NOTE, 1, 0); }).join();
        d.PostMessage(WM_NOTE, 2);
    };
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        // The five entries compared below are create, init, two notes and the first tick. Waiting
        // for a sixth lets them all arrive before the cancel; later ticks vary in number and are
        // not compared.
        if (dlg.m_log.size() >= 6)
            dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
    stop.start(10);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_GE(dlg.m_log.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(dlg.m_log.begin(), dlg.m_log.begin() + 5),
              (std::vector<std::string>{"create", "init", "note 1", "note 2", "tick 5"}));
}

// A message box opened by a handler runs a loop of its own; the queue goes on meanwhile.
TEST_F(DialogTest, PostedMessagesArriveWhileAMessageBoxIsOpen) {
    UiQueuePump pump;
    CNotingDlg dlg;
    dlg.m_inLoop = [](CNotingDlg& d) {
        // Lives on this hook's stack and fires while ShowExclamationBox blocks below. It accepts
        // the box only once the box is up and the note is logged, so the run cannot end without
        // the note.
        QTimer closeOnNote;
        QObject::connect(&closeOnNote, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && d.m_log.back() == "note 9")
                box->accept();
        });
        closeOnNote.start(10);
        // Queued, so that the note is posted from within the box's own loop and not before it
        // opens.
        QTimer::singleShot(0, [hWnd = d.m_hWnd] {
            std::thread([hWnd] { PostMessage(hWnd, WM_NOTE, 9, 0); }).join();
        });
        ShowExclamationBox("text", "caption");
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_log.back(), "destroy");
    EXPECT_EQ(dlg.m_log.at(dlg.m_log.size() - 2), "note 9");
}

TEST_F(DialogTest, SentToAllWindowsReachesEveryDialogThatHasAWindow) {
    CNotingDlg outer;
    CNotingDlg inner(IDD_HOST);
    CNotingDlg windowless;
    // The inner dialog runs inside the outer one's initialisation, so both have windows when the
    // message is sent. The third dialog never calls DoModal and has none.
    outer.m_onInit = [&](CNotingDlg& d) {
        inner.m_onInit = [&](CNotingDlg& i) {
            CWnd::SendToAllWindows(WM_NOTE, 3);
            i.EndDialog(IDOK);
        };
        inner.DoModal();
        d.EndDialog(IDOK);
    };
    outer.DoModal();
    // Entries 0 and 1 are "create" and "init", so the message sent during initialisation is entry
    // 2.
    EXPECT_EQ(outer.m_log.at(2), "note 3");
    EXPECT_EQ(inner.m_log.at(2), "note 3");
    EXPECT_TRUE(windowless.m_log.empty());
}

// The framework's main window is forgotten once its window is gone.
TEST_F(DialogTest, TheMainWindowIsForgottenWithItsWindow) {
    CWinApp app;
    CNotingDlg dlg(IDD_HOST);
    app.m_pMainWnd = &dlg;
    CWnd* pMainWhileRunning = nullptr;
    dlg.m_onInit = [&](CNotingDlg& d) {
        pMainWhileRunning = app.m_pMainWnd;
        d.EndDialog(IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_EQ(pMainWhileRunning, &dlg);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(DialogTest, MessageBoxIsTitledWithTheExecutablesNameWithoutExtension) {
    OverrideExecutablePath("/opt/pironea/pironea.bin");
    QString title;
    // Has to be queued beforehand, since AfxMessageBox returns only after the box is closed.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->accept();
        }
    });
    AfxSetMessageBoxShow(&ShowExclamationBox); // as the desktop session does
    EXPECT_EQ(AfxMessageBox("text", MB_OK), IDOK);
    // Both overrides would outlast this test, so they are taken back before it ends.
    AfxSetMessageBoxShow(nullptr);
    OverrideExecutablePath(nullptr);
    EXPECT_EQ(title, QStringLiteral("pironea"));
}

} // namespace
