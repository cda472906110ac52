#pragma once

#include "platform/gui/linux/tray/NativeNotifyIcon.h"

// The Qt tray icon that Shell_NotifyIcon keeps for hWnd and uID; null when there is none.
NativeNotifyIconQt* FindNotifyIcon(HWND hWnd, UINT uID);
