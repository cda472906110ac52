/*
 * Finds the icon through NotifyIcons; the unchecked cast relies on its being a Qt one.
 */
#include "tests/support/seams/TrayIconLookup.h"

#include "platform/gui/NotifyIcons.h"

NativeNotifyIconQt* FindNotifyIcon(HWND hWnd, UINT uID) {
    return static_cast<NativeNotifyIconQt*>(NotifyIcons::Find(hWnd, uID));
}
