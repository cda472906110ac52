/*
 * Hands back the caller's own record, so settling changes it.
 */
#include "platform/gui/linux/tray/TrayHostsInUse.h"

TrayHosts& TrayHostsInUse(TrayHosts& seen) {
    return seen;
}
