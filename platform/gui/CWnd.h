#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/DialogWindow.h"
#include "platform/gui/IconResource.h"
#include "platform/gui/WinUser.h"
#include "platform/thread/MessageMap.h"

#include <memory>

class CDataExchange;

// A window of the program: a dialog window made from a template of the resources, with a
// handle in the user-interface thread's window queue. Every message for it passes WindowProc
// first: posted messages and timer ticks, commands and close requests of the window, and sent
// messages. WindowProc routes each through the class's message map, or else to DefWindowProc.
class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends the message to every window, as a shell announces itself to all top-level windows.
    static void SendToAllWindows(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Destroys every window, newest first, as the ends of their modal runs would.
    static void DestroyAllWindows();

    // Ticks arrive as WM_TIMER; there are no timer procedures.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
    BOOL KillTimer(UINT_PTR nIDEvent);

    void SetWindowText(const char* text);
    // A Linux window carries one icon for every size: the big and the small icon are the same.
    void SetIcon(HICON hIcon, BOOL bBigIcon);
    // TRUE when the window was visible before.
    BOOL ShowWindow(int nCmdShow);
    BOOL SetForegroundWindow();
    // TRUE while the window is minimised.
    BOOL IsIconic() const;
    void GetWindowRect(RECT* lpRect) const;
    // The z-order is never changed: every caller passes SWP_NOZORDER and no window to insert
    // after.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    // Centred in the work area of the primary screen: a window's owner is never on screen.
    void CenterWindow();
    BOOL OpenClipboard();

    // TRUE: the controls into the members; FALSE: the members into the controls. FALSE when a
    // transfer fails, for want of memory too (the exchanges before it keep their effect).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Hides the window, sends WM_DESTROY and lets the handle go; what was queued for it and its
    // timers go with it.
    BOOL DestroyWindow();

    // Null while the object has no window.
    HWND m_hWnd = nullptr;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void DoDataExchange(CDataExchange* pDX);

    // FALSE when the resources hold no such template. An owned window has no taskbar entry.
    BOOL CreateFromTemplate(UINT nIDTemplate, bool bOwned);
    DialogWindow* Window() const { return m_pWindow.get(); }

private:
    void ReleaseWindow();

    std::unique_ptr<DialogWindow> m_pWindow;
};
