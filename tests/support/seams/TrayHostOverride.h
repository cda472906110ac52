#pragma once

#include "platform/gui/linux/tray/TrayHosts.h"

#include <optional>

// The hosts as given, whatever the watcher saw, until cleared with std::nullopt; `exists`
// stands for an XEmbed tray there or not.
void OverrideTrayHosts(std::optional<TrayHosts> hosts);
void OverrideTrayHostExists(std::optional<bool> exists);
