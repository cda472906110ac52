#pragma once

#include "platform/core/WinDef.h"

// Window-system values that the program's classes are written with.

struct POINT {
    LONG x, y;
};

// Right and bottom lie just outside the rectangle.
struct RECT {
    LONG left, top, right, bottom;
};

// Command ids of the standard dialog buttons, also sent for Enter and Esc.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNOACTIVATE = 4; // restored, not activated
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;

// SetWindowPos.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

// GetSystemMetrics.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

// DrawAnimatedRects.
inline constexpr int IDANI_CAPTION = 3;

// TrackPopupMenu.
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// The mouse and balloon events a tray icon reports to its window.
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT NIN_BALLOONUSERCLICK = 0x0405;

// Check box states.
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;
