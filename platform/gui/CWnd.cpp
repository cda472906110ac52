/*
 * Ties a framework window object to a DialogWindow and to a handle in the user-interface queue.
 * CreateFromTemplate sets up both and enters the object in a list of windows; ReleaseWindow undoes
 * all three together, whether reached from DestroyWindow or from the destructor. Queued messages,
 * the dialog's events and SendMessage meet in WindowProc. Methods that forward to the dialog
 * window check for it first, so they can be called while the object has none.
 */
#include "platform/gui/CWnd.h"

#include "platform/app/CWinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/CDataExchange.h"
#include "platform/gui/Clipboard.h"
#include "platform/thread/UiQueue.h"

#include <algorithm>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// The windows that exist, in creation order. User-interface thread only.
std::vector<CWnd*>& Windows() {
    static std::vector<CWnd*> windows;
    return windows;
}

bool Exists(const CWnd* pWnd) {
    return std::find(Windows().begin(), Windows().end(), pWnd) != Windows().end();
}

// The application's main window is forgotten with its window, or with the object at the latest.
// The framework would also post the quit message here; nothing runs an application loop that
// would take it.
void ForgetAsMainWindow(const CWnd* pWnd) {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == pWnd)
        app->m_pMainWnd = nullptr;
}

} // namespace

CWnd::~CWnd() {
    // No WM_DESTROY goes out here: the derived part is already gone, and a message would reach
    // only CWnd's own WindowProc. A class that relies on WM_DESTROY needs DestroyWindow called
    // before its destructor runs.
    ReleaseWindow();
    ForgetAsMainWindow(this);
}

BOOL CWnd::CreateFromTemplate(UINT nIDTemplate, bool bOwned) {
    if (m_pWindow)
        return FALSE;
    // Both callbacks hold `this`, which stays right because a CWnd cannot be copied. Command id 2,
    // for example, arrives as WM_COMMAND with wParam 2 and lParam 0.
    DialogEvents events{
        [this](int id) { SendMessage(WM_COMMAND, static_cast<WPARAM>(id)); },
        [this] { SendMessage(WM_CLOSE); },
    };
    m_pWindow = DialogWindow::Create(nIDTemplate, bOwned, std::move(events));
    if (!m_pWindow)
        return FALSE;
    // Registered only once the dialog window exists, so the FALSE above leaves no handle or list
    // entry to undo.
    m_hWnd = UiQueue::RegisterWindow([this](UINT message, WPARAM wParam, LPARAM lParam) {
        WindowProc(message, wParam, lParam);
    });
    Windows().push_back(this);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_pWindow)
        return FALSE;
    // The handler of WM_DESTROY still finds the handle, the dialog window and its controls; they
    // go only after it returns.
    m_pWindow->ShowWindow(SW_HIDE);
    SendMessage(WM_DESTROY);
    ReleaseWindow();
    ForgetAsMainWindow(this);
    return TRUE;
}

void CWnd::ReleaseWindow() {
    if (!m_pWindow)
        return;
    // The handle is needed here, so it is cleared afterwards. A second call, as from the
    // destructor after DestroyWindow, finds no window and does nothing.
    UiQueue::UnregisterWindow(m_hWnd);
    std::erase(Windows(), this);
    m_hWnd = nullptr;
    m_pWindow.reset();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!DispatchToMessageMap(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM) {
    return 0;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendToAllWindows(UINT message, WPARAM wParam, LPARAM lParam) {
    // A window may end another while it handles the message.
    const std::vector<CWnd*> windows = Windows();
    for (CWnd* pWnd : windows) {
        // The copy may hold pointers to objects that are gone; Exists compares addresses without
        // following them. With A, B and C listed and A ending B, only A and C get the message.
        if (Exists(pWnd))
            pWnd->SendMessage(message, wParam, lParam);
    }
}

void CWnd::DestroyAllWindows() {
    // A listed object has a window, so each DestroyWindow shortens the list. The last entry is
    // looked up afresh each time, as a WM_DESTROY handler may end other windows.
    while (!Windows().empty())
        Windows().back()->DestroyWindow();
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

void CWnd::SetWindowText(const char* text) {
    if (m_pWindow)
        m_pWindow->SetWindowText(text ? text : "");
}

void CWnd::SetIcon(HICON hIcon, BOOL) {
    if (m_pWindow)
        m_pWindow->SetIcon(hIcon);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!m_pWindow)
        return FALSE;
    const BOOL bWasVisible = m_pWindow->IsWindowVisible() ? TRUE : FALSE;
    m_pWindow->ShowWindow(nCmdShow);
    return bWasVisible;
}

BOOL CWnd::SetForegroundWindow() {
    if (!m_pWindow)
        return FALSE;
    m_pWindow->SetForegroundWindow();
    return TRUE;
}

BOOL CWnd::IsIconic() const {
    return m_pWindow && m_pWindow->IsIconic() ? TRUE : FALSE;
}

void CWnd::GetWindowRect(RECT* lpRect) const {
    if (lpRect)
        *lpRect = m_pWindow ? m_pWindow->GetWindowRect() : RECT{0, 0, 0, 0};
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags) {
    if (!m_pWindow)
        return FALSE;
    m_pWindow->SetWindowPos(x, y, cx, cy, nFlags);
    return TRUE;
}

void CWnd::CenterWindow() {
    if (m_pWindow)
        m_pWindow->CenterWindow();
}

BOOL CWnd::OpenClipboard() {
    // Without the leading :: this would call the method itself, without end.
    return ::OpenClipboard();
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    if (!m_pWindow)
        return FALSE;
    CDataExchange dx(*m_pWindow, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CException&) {
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE; // as CMemoryException, from an exchange that did not turn it into one
    }
    return TRUE;
}

// A class without an override transfers nothing.
void CWnd::DoDataExchange(CDataExchange*) {}
