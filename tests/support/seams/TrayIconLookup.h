#pragma once

#include "platform/gui/linux/tray/TrayIcon.h"

// The Qt tray icon that Shell_NotifyIcon keeps for hWnd and uID; null when there is none.
TrayIcon* FindNotifyIcon(HWND hWnd, UINT uID);
