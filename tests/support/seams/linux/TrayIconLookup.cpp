#include "tests/support/seams/TrayIconLookup.h"

#include "platform/gui/NativeNotifyIcon.h"

TrayIcon* FindNotifyIcon(HWND hWnd, UINT uID) {
    return static_cast<TrayIcon*>(NativeNotifyIconOf(hWnd, uID));
}
