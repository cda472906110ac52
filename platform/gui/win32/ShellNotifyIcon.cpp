#include "platform/gui/CMenu.h"
#include "platform/gui/ShellNotifyIcon.h"

// This backend has no tray yet: no icon is made, so a window is never hidden where it could
// not be reached, and no menu opens.

BOOL Shell_NotifyIcon(DWORD, NOTIFYICONDATA*) {
    return FALSE;
}

BOOL SetNotifyIconMenu(HWND, UINT, const CMenu&) {
    return FALSE;
}

UINT CMenu::TrackPopupMenu(UINT, int, int, HWND) {
    return 0;
}
