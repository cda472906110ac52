#pragma once

#include "platform/gui/CDialog.h"
#include "platform/core/CString.h"
#include "platform/gui/CButton.h"
#include "platform/gui/ShellNotifyIcon.h"
#include "records/CChangeHistory.h"

class CGetIPAddressThread;
class CMenu;

// Tray callback message of the main window's icon.
inline constexpr UINT WM_TRAYICON = WM_APP + 0x100;
// The check timer.
inline constexpr UINT_PTR IDT_CHECK = 100;
// What m_nWindowState records.
inline constexpr int WINDOW_SHOWN = 64;
inline constexpr int WINDOW_HIDDEN = 128;

// The main window: its check timer drives the check worker, each report that changes an
// address becomes a history line in the window and the log file, a tooltip and a balloon. It
// pauses and resumes the checking, copies the global address, keeps the start-hidden setting,
// and lives in the tray, from where it is shown and hidden. The history keeps its log at the
// path it is given.
// The window itself is in CChildDlg.cpp, its tray icon and window toggle in CChildDlgTray.cpp.
class CChildDlg : public CDialog, protected CChangeHistory {
public:
    explicit CChildDlg(CString logPath, CWnd* pParent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnDestroy();
    void OnTrayExit();
    void OnTrayVersion();
    void OnTimer(UINT_PTR nIDEvent);
    void OnClose();
    void OnCheckDone();
    void OnHideAtStartup();
    void CopyGlobalToClipboard();

    void StartWorker();

    // The tray icon and the window toggle.
    void InitTrayIcon();
    void AddTrayIcon();
    static CMenu* LoadTrayMenu(CMenu& menu);
    void UpdateTrayInfo(const CString& strGlobal, const CString& strLocal);
    void RemoveTrayIcon();
    void ToggleWindow();
    void AnimateToggle();
    void MoveOffScreen();
    void OnTrayNotify(LPARAM lParam);
    void OnTrayHostGone();
    void OnSecondStart();

    CButton m_btnCheck;
    CString m_strSourceURL;
    BOOL m_bHideAtStartup = FALSE;
    NOTIFYICONDATA m_nid{};
    int m_nWindowState = WINDOW_SHOWN;
    BOOL m_bToggling = FALSE;
    BOOL m_bToggleQueued = FALSE;
    CGetIPAddressThread* m_pWorker = nullptr;
    BOOL m_bChecking = FALSE;
    int m_nInterval = 0;

    // The number of the taskbar's "TaskbarCreated" message; 0 until registered.
    static UINT s_uTaskbarCreated;
    // The number of the desktop's message that its last tray host went away; 0 until
    // registered.
    static UINT s_uTrayHostGone;
    // The number of the message of a second start from the program's folder; 0 until
    // registered.
    static UINT s_uSecondStart;

    DECLARE_MESSAGE_MAP()
};
