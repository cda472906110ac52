#pragma once

#include "platform/gui/linux/tray/TrayHosts.h"

// The record that the tray's rules read and settle: `seen`, the watcher's. Alone in its unit so
// that the tests can link one of their own that hands out hosts they chose instead.
TrayHosts& TrayHostsInUse(TrayHosts& seen);
