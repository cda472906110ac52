/*
 * Decides whether the desktop has a tray for the icon, from a record shared with the code that
 * updates host presence. Until a protocol is settled a host of either kind counts; afterwards only
 * the settled kind does.
 */
#include "platform/gui/linux/tray/TrayHosts.h"

#include "platform/gui/linux/tray/TrayHostRecord.h"

namespace {

bool HasXEmbed(const TrayHosts& hosts) {
    return hosts.protocol.value_or(TrayProtocol::XEmbed) == TrayProtocol::XEmbed && hosts.bXEmbed;
}

// `bUnanswered` stands in for a bus that has not answered yet: TrayHostExists passes true,
// TrayHostConfirmed false.
bool HasStatusNotifier(const TrayHosts& hosts, bool bUnanswered) {
    return hosts.protocol.value_or(TrayProtocol::StatusNotifier) == TrayProtocol::StatusNotifier &&
           hosts.statusNotifier.value_or(bUnanswered);
}

} // namespace

TrayHosts CurrentTrayHosts() {
    return TrayHostRecord();
}

TrayProtocol SettleTrayProtocol() {
    TrayHosts& hosts = TrayHostRecord();
    // Settled once: a bus answer that comes later no longer changes it.
    if (!hosts.protocol)
        hosts.protocol = hosts.statusNotifier.value_or(false) ? TrayProtocol::StatusNotifier
                                                              : TrayProtocol::XEmbed;
    return *hosts.protocol;
}

BOOL TrayHostExists() {
    const TrayHosts& hosts = TrayHostRecord();
    return HasXEmbed(hosts) || HasStatusNotifier(hosts, true) ? TRUE : FALSE;
}

// Until the bus answers, an icon made on an XEmbed tray could have been the bus's.
BOOL TrayHostConfirmed() {
    const TrayHosts& hosts = TrayHostRecord();
    if (!hosts.protocol && !hosts.statusNotifier)
        return FALSE;
    return HasXEmbed(hosts) || HasStatusNotifier(hosts, false) ? TRUE : FALSE;
}
