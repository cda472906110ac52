/*
 * Keeps the tray hosts last reported apart from the ones a test has set, and gives out the test's
 * while there are any.
 */
#include "tests/support/seams/TrayHostOverride.h"

#include "platform/gui/linux/tray/TrayHostRecord.h"

namespace {
TrayHosts g_seen;
std::optional<TrayHosts> g_override;
} // namespace

TrayHosts& TrayHostRecord() {
    return g_override ? *g_override : g_seen;
}

void SetTrayHostPresence(bool bXEmbed, std::optional<bool> statusNotifier) {
    // Written even while an override is set, so that clearing the override brings back the latest
    // report.
    g_seen.bXEmbed = bXEmbed;
    g_seen.statusNotifier = statusNotifier;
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
