#pragma once

#include "platform/gui/TrayHost.h"

#include <optional>

// How Qt's tray icons reach the desktop's tray.
enum class TrayProtocol {
    XEmbed,         // an X11 window docked into the tray; the program opens its own menu
    StatusNotifier, // an item on the session bus; the host draws the item and its menu
};

// The desktop's tray hosts as last seen. A Linux desktop may have none at all (plain GNOME) or
// get one late; the "TaskbarCreated" message tells when one appears.
struct TrayHosts {
    bool bXEmbed = false;
    // A StatusNotifierItem host registered; empty until the session bus has answered.
    std::optional<bool> statusNotifier;
    // Settled by the first icon Qt makes, for the whole process (Qt keeps its choice); until
    // then a host of either kind counts.
    std::optional<TrayProtocol> protocol;
};

// Kept up to date by the desktop session's watcher; user-interface thread only.
void SetTrayHostPresence(bool bXEmbed, std::optional<bool> statusNotifier);
TrayHosts CurrentTrayHosts();
// What Qt settles on as it makes its first tray icon: the bus's tray when a StatusNotifierItem
// host is registered then, else XEmbed.
TrayProtocol SettleTrayProtocol();
