#pragma once

#include "platform/core/WinDef.h"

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

// Whether a window hidden in the tray can be reached now: a host for the icon, or one the
// session bus has not yet answered about. Never asks the desktop.
BOOL TrayHostExists();
// Whether a host for the icon is known to be there, so that an icon made now is shown.
BOOL TrayHostConfirmed();

// The registered message that every window gets when the desktop is left without a tray host:
// a window hidden in the tray could not be reached until "TaskbarCreated" tells of a new one.
inline constexpr char TRAY_HOST_GONE_MESSAGE[] = "TrayHostGone";
