#pragma once

#include "platform/core/WinDef.h"

// Ids of the program's resources and of the controls and commands in them.

inline constexpr UINT IDD_HOST = 102;
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDD_CHECKER = 129;
inline constexpr UINT IDR_TRAYMENU = 130;

inline constexpr int IDC_STATIC = -1;
inline constexpr int IDC_EDIT_HISTORY = 1000;
inline constexpr int IDC_BUTTON_HIDE = 1003;
inline constexpr int IDC_EDIT_SOURCE = 1004;
inline constexpr int IDC_CHECK_HIDESTART = 1005;
inline constexpr int IDC_BUTTON_COPY = 1006;

inline constexpr UINT ID_TRAY_EXIT = 32771;
inline constexpr UINT ID_TRAY_VERSION = 32772;
