#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/NotifyIconData.h"

class CMenu;

inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_MODIFY = 1;
inline constexpr DWORD NIM_DELETE = 2;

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
