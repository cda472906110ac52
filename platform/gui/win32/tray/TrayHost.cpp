#include "platform/gui/TrayHost.h"

// The taskbar is the tray's host. Without one (Explorer not yet started, or restarting) the
// program's icon is kept and added again when "TaskbarCreated" tells of the new taskbar.
BOOL TrayHostExists() {
    return TRUE;
}

BOOL TrayHostConfirmed() {
    return TRUE;
}
