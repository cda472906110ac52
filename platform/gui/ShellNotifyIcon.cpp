#include "platform/gui/ShellNotifyIcon.h"

#include "platform/core/Exceptions.h"
#include "platform/gui/NativeNotifyIcon.h"
#include "platform/gui/NotifyIcons.h"

#include <new>

// Memory that runs out fails the call, as the shell's would: these run from the desktop's
// events (a tray host that appears, "TaskbarCreated"), where nothing else would catch it.
BOOL Shell_NotifyIcon(DWORD dwMessage, NOTIFYICONDATA* lpData) {
    if (!lpData)
        return FALSE;
    try {
        switch (dwMessage) {
        case NIM_ADD:
            return NotifyIcons::Add(*lpData);
        case NIM_MODIFY:
            return NotifyIcons::Modify(*lpData);
        case NIM_DELETE:
            return NotifyIcons::Delete(*lpData);
        default:
            return FALSE;
        }
    } catch (const CMemoryException&) {
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

BOOL SetNotifyIconMenu(HWND hWnd, UINT uID, const CMenu& popup) {
    NativeNotifyIcon* icon = NotifyIcons::Find(hWnd, uID);
    if (!icon)
        return FALSE;
    try {
        icon->SetMenu(hWnd, popup);
    } catch (const CMemoryException&) {
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}
