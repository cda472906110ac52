#pragma once

#include "platform/gui/linux/tray/TrayHosts.h"

// The record that the tray's rules read and settle, and that SetTrayHostPresence keeps. Alone
// in its unit, apart from the library: the program's is the watcher's; a test's hands out
// hosts the test chose.
TrayHosts& TrayHostRecord();
