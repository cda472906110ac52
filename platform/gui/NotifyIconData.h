#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/IconResource.h"

// The record Shell_NotifyIcon takes, with its flags, and of which each backend makes its icon.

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
