/*
 * Finds the tray's icon object and downcasts it; a null lookup stays null, giving 0.
 */
#include "tests/win32/ShellIconId.h"

#include "platform/gui/NotifyIcons.h"
#include "platform/gui/win32/tray/NativeNotifyIcon.h"

UINT ShellIconId(HWND hWnd, UINT uID) {
    const auto* icon = static_cast<const NativeNotifyIconWin32*>(NotifyIcons::Find(hWnd, uID));
    return icon ? icon->ShellId() : 0;
}
