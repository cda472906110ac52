#pragma once

#include "platform/core/WinDef.h"

#include <optional>

// Whether the desktop has a tray host now. A Linux desktop may have none at all (plain GNOME)
// or get one late; the "TaskbarCreated" message tells when one appears.
BOOL TrayHostExists();

// Test seam: TrayHostExists answers `exists` until the seam is cleared with std::nullopt. The
// product never sets it.
void OverrideTrayHostExists(std::optional<bool> exists);
