/*
 * Holds the one tray host record; presence updates leave its settled protocol untouched.
 */
#include "platform/gui/linux/tray/TrayHostRecord.h"

namespace {
TrayHosts g_hosts;
}

TrayHosts& TrayHostRecord() {
    return g_hosts;
}

void SetTrayHostPresence(bool bXEmbed, std::optional<bool> statusNotifier) {
    g_hosts.bXEmbed = bXEmbed;
    g_hosts.statusNotifier = statusNotifier;
}
