/*
 * Gives the tray code the hosts a test has set, or else the ones passed in. The result is a
 * reference, so what a caller writes through it lands in whichever is in use.
 */
#include "tests/support/seams/TrayHostOverride.h"

#include "platform/gui/linux/tray/TrayHostsInUse.h"

namespace {
std::optional<TrayHosts> g_override;
}

TrayHosts& TrayHostsInUse(TrayHosts& seen) {
    return g_override ? *g_override : seen;
}

void OverrideTrayHosts(std::optional<TrayHosts> hosts) {
    g_override = hosts;
}

void OverrideTrayHostExists(std::optional<bool> exists) {
    if (exists)
        OverrideTrayHosts(TrayHosts{*exists, false, TrayProtocol::XEmbed});
    else
        OverrideTrayHosts(std::nullopt);
}
