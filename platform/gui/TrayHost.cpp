/*
 * Reports whether a tray exists, from Qt unless overridden.
 */
#include "platform/gui/TrayHost.h"

#include <QSystemTrayIcon>

namespace {
std::optional<bool> g_override;
} // namespace

BOOL TrayHostExists() {
    // An override of false also counts; an empty one asks Qt.
    const bool exists = g_override ? *g_override : QSystemTrayIcon::isSystemTrayAvailable();
    return exists ? TRUE : FALSE;
}

void OverrideTrayHostExists(std::optional<bool> exists) {
    g_override = exists;
}
