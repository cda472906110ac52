#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/IconResource.h"

class CMenu;

inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_MODIFY = 1;
inline constexpr DWORD NIM_DELETE = 2;

inline constexpr UINT NIF_MESSAGE = 0x01;
inline constexpr UINT NIF_ICON = 0x02;
inline constexpr UINT NIF_TIP = 0x04;
inline constexpr UINT NIF_INFO = 0x10;

inline constexpr DWORD NIIF_NONE = 0;

// The size of the record's version-2 ANSI layout on the platform it comes from.
inline constexpr DWORD NOTIFYICONDATAA_V2_SIZE = 488;

// The shell's record of one tray icon: the fields of the version-2 ANSI record. Texts are CP932
// ended by a zero byte within their field.
struct NOTIFYICONDATA {
    DWORD cbSize; // carried, not examined: the layout is this layer's own
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    char szTip[128];
    DWORD dwState; // not offered: no NIF_STATE
    DWORD dwStateMask;
    char szInfo[256];
    UINT uTimeout;
    char szInfoTitle[64];
    DWORD dwInfoFlags; // NIIF_NONE only: balloons carry no icon
};

// The tray icon named by hWnd and uID. NIM_ADD makes it (FALSE when it exists already) and
// NIM_MODIFY changes it (FALSE when it does not exist), each by the fields that uFlags names;
// NIM_DELETE removes it (FALSE when it does not exist).
// - NIF_MESSAGE: presses and balloon clicks are posted to hWnd as uCallbackMessage, with uID in
//   wParam and the code in lParam (WM_LBUTTONDOWN, WM_RBUTTONDOWN, NIN_BALLOONUSERCLICK, ...).
// - NIF_ICON, NIF_TIP: the icon and the tooltip szTip.
// - NIF_INFO: a non-empty szInfo shows a balloon titled szInfoTitle; uTimeout is a hint the
//   desktop may override, as a notification server does with its own duration.
// An icon made while no tray host is known shows nothing, balloons included, until the window
// deletes and adds it again when "TaskbarCreated" tells of a host.
// Memory that runs out fails the call with FALSE. User-interface thread only.
BOOL Shell_NotifyIcon(DWORD dwMessage, NOTIFYICONDATA* lpData);

// The menu of the icon named by hWnd and uID on trays whose host draws it (StatusNotifierItem
// hosts): the popup's items, each posting WM_COMMAND with its id to hWnd when chosen. There the
// right button's press is not reported; on XEmbed trays it is, and the window opens the menu.
// Kept until the icon is deleted. FALSE when there is no such icon or memory runs out.
BOOL SetNotifyIconMenu(HWND hWnd, UINT uID, const CMenu& popup);
