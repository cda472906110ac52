#include "ui/CChildDlg.h"

#include "platform/core/Cp932.h"
#include "platform/gui/AnimatedRects.h"
#include "platform/gui/CMenu.h"
#include "platform/gui/Resources.h"
#include "platform/gui/ScreenMetrics.h"
#include "platform/gui/SingleInstance.h"
#include "platform/gui/TrayHost.h"
#include "platform/thread/Messages.h"
#include "res/Resource.h"
#include "res/Texts.h"

#include <cstring>

namespace {

constexpr UINT kBalloonTimeoutMs = 1000;

// The text, cut to fit the field with its zero byte, never inside a character.
template <std::size_t N> void CopyField(char (&field)[N], const CString& text) {
    const std::size_t length = Cp932::BoundaryAtMost(text.View(), N - 1);
    std::memcpy(field, text.GetString(), length);
    field[length] = '\0';
}

// The window's rectangle, once it is where a hidden window is shown from: in the centre when
// it lies off the left edge, wholly above, or beyond the right or bottom edge of the primary
// screen (cx by cy). Only these four tests: a window past the right or bottom edge, or partly
// above the top edge with its bottom on screen, stays where it is.
RECT PlaceInSight(CWnd& wnd, int cx, int cy) {
    RECT rcWindow;
    wnd.GetWindowRect(&rcWindow);
    if (rcWindow.bottom < 0 || rcWindow.left < 0 || rcWindow.left > cx || rcWindow.top > cy) {
        wnd.CenterWindow();
        wnd.GetWindowRect(&rcWindow);
    }
    return rcWindow;
}

} // namespace

UINT CChildDlg::s_uTaskbarCreated = 0;
UINT CChildDlg::s_uTrayHostGone = 0;
UINT CChildDlg::s_uSecondStart = 0;

// The first add shows no balloon; every later add or modify carries the balloon fields.
void CChildDlg::InitTrayIcon() {
    m_nid.cbSize = NOTIFYICONDATAA_V2_SIZE;
    m_nid.hWnd = m_hWnd;
    m_nid.uID = 0;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.hIcon = LoadIcon(IDR_MAINFRAME);
    m_nid.uCallbackMessage = WM_TRAYICON;
    m_nid.uTimeout = kBalloonTimeoutMs;
    m_nid.dwInfoFlags = NIIF_NONE;
    CopyField(m_nid.szInfo, "");
    CopyField(m_nid.szInfoTitle, "IP Address");
    CopyField(m_nid.szTip, IDS_APP_CAPTION);
    AddTrayIcon();
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
}

// The one place that names the tray's menu.
CMenu* CChildDlg::LoadTrayMenu(CMenu& menu) {
    menu.LoadMenu(IDR_TRAYMENU);
    return menu.GetSubMenu(0);
}

// Linux: a tray whose host draws the menu (StatusNotifierItem) gets it with the icon; other
// trays report the right button, and OnTrayNotify opens it.
void CChildDlg::AddTrayIcon() {
    Shell_NotifyIcon(NIM_ADD, &m_nid);
    CMenu menu;
    if (CMenu* pPopup = LoadTrayMenu(menu))
        SetNotifyIconMenu(m_nid.hWnd, m_nid.uID, *pPopup);
}

void CChildDlg::UpdateTrayInfo(const CString& strGlobal, const CString& strLocal) {
    CString strInfo;
    strInfo.Format("GlobalIP:%s\r\nLocalIP:%s", strGlobal.GetString(), strLocal.GetString());
    CopyField(m_nid.szInfo, strInfo);
    CString strTip;
    strTip.Format("%s \r\n%s", IDS_APP_CAPTION, strInfo.GetString());
    CopyField(m_nid.szTip, strTip);
    Shell_NotifyIcon(NIM_MODIFY, &m_nid);
}

void CChildDlg::RemoveTrayIcon() {
    Shell_NotifyIcon(NIM_DELETE, &m_nid);
}

LRESULT CChildDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        s_uTaskbarCreated = RegisterWindowMessage("TaskbarCreated");
        s_uTrayHostGone = RegisterWindowMessage(TRAY_HOST_GONE_MESSAGE);
        s_uSecondStart = RegisterWindowMessage(SECOND_START_MESSAGE);
    } else if (message == WM_TRAYICON) {
        OnTrayNotify(lParam);
    } else if (s_uTaskbarCreated != 0 && message == s_uTaskbarCreated) {
        // The icon comes back with its current tooltip, and with the last balloon once a
        // change was recorded.
        Shell_NotifyIcon(NIM_DELETE, &m_nid);
        AddTrayIcon();
    } else if (s_uTrayHostGone != 0 && message == s_uTrayHostGone) {
        OnTrayHostGone();
    } else if (s_uSecondStart != 0 && message == s_uSecondStart) {
        OnSecondStart();
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// The program started again from this folder: the window comes forward as a left press on the
// icon brings it from out of sight; a window in sight is raised, never hidden.
void CChildDlg::OnSecondStart() {
    if (IsIconic())
        m_nWindowState = WINDOW_HIDDEN;
    if (m_nWindowState == WINDOW_HIDDEN)
        ToggleWindow();
    else
        SetForegroundWindow();
}

void CChildDlg::OnTrayNotify(LPARAM lParam) {
    POINT pt{0, 0};
    GetCursorPos(&pt);
    if (lParam == WM_RBUTTONDOWN) {
        SetForegroundWindow();
        CMenu menu;
        if (CMenu* pPopup = LoadTrayMenu(menu))
            pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, m_hWnd);
    } else if (lParam == WM_LBUTTONDOWN || lParam == NIN_BALLOONUSERCLICK) {
        // Linux: some window managers offer a minimise button on any window. Minimised, the
        // window is out of sight with no taskbar entry, so it counts as hidden here and the
        // icon brings it back rather than hiding it.
        if (IsIconic())
            m_nWindowState = WINDOW_HIDDEN;
        ToggleWindow();
    }
}

// Linux: the animation runs Qt's event loop, where presses on the icon and a lost tray host
// arrive. A toggle asked for meanwhile runs after it, so the window ends as often toggled as
// asked and as m_nWindowState says; a host lost meanwhile is seen to once the window has
// settled.
void CChildDlg::ToggleWindow() {
    if (m_bToggling) {
        m_bToggleQueued = TRUE;
        return;
    }
    m_bToggling = TRUE;
    do {
        m_bToggleQueued = FALSE;
        AnimateToggle();
    } while (m_bToggleQueued);
    m_bToggling = FALSE;
    if (!TrayHostExists())
        OnTrayHostGone();
}

void CChildDlg::AnimateToggle() {
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    const RECT corner{cx, cy, cx, cy};
    const RECT rcWindow = PlaceInSight(*this, cx, cy);
    if (m_nWindowState == WINDOW_HIDDEN) {
        DrawAnimatedRects(IDANI_CAPTION, &corner, &rcWindow);
        ShowWindow(SW_SHOW);
        SetForegroundWindow();
        m_nWindowState = WINDOW_SHOWN;
    } else {
        DrawAnimatedRects(IDANI_CAPTION, &rcWindow, &corner);
        ShowWindow(SW_HIDE);
        m_nWindowState = WINDOW_HIDDEN;
    }
}

// Hidden, and out of sight should anything show it, the window is not shown by the modal loop;
// the first toggle centres it. A visible window off the primary screen would be in sight on a
// monitor to its left or above it, and in the list of windows. Linux: without a tray host
// nothing could bring it back, so it starts shown.
void CChildDlg::MoveOffScreen() {
    if (!TrayHostExists())
        return;
    RECT rc;
    GetWindowRect(&rc);
    SetWindowPos(nullptr, rc.left - rc.right, rc.top - rc.bottom, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    m_nWindowState = WINDOW_HIDDEN;
}

// Linux: with the desktop's last tray host gone, nothing could bring a window hidden in the tray
// back, so it comes back by itself, where a toggle would show it, without taking the focus.
// Until a host returns, the close box and the hide button minimise it (OnClose); a returning
// host gets the icon back and leaves the window as it is.
void CChildDlg::OnTrayHostGone() {
    if (m_bToggling || m_nWindowState != WINDOW_HIDDEN)
        return;
    PlaceInSight(*this, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    ShowWindow(SW_SHOWNOACTIVATE);
    m_nWindowState = WINDOW_SHOWN;
}
