#pragma once

#include "platform/core/WinDef.h"

#include <optional>

// Whether the desktop has a tray host now. A Linux desktop may have none at all (plain GNOME)
// or get one late; the "TaskbarCreated" message tells when one appears.
BOOL TrayHostExists();

// The registered message that every window gets when the desktop is left without a tray host:
// a window hidden in the tray could not be reached until "TaskbarCreated" tells of a new one.
inline constexpr char TRAY_HOST_GONE_MESSAGE[] = "TrayHostGone";

// Test seam: TrayHostExists answers `exists` until the seam is cleared with std::nullopt. The
// product never sets it.
void OverrideTrayHostExists(std::optional<bool> exists);
