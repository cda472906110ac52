#pragma once

#include <cstdint>
#include <optional>

// The shell's side of the tray, for the tests: what the real shell holds, and the messages it
// sends the tray's window.
namespace ShellSide {

// Whether the shell holds icon `id` of the tray's window.
bool HoldsIcon(std::uint32_t id);

// Another hand adds (or deletes) icon `id` of the tray's window, as if it were the layer's, with
// its callback but no version: the shell then refuses the layer's own add.
bool AddIcon(std::uint32_t id);
bool DeleteIcon(std::uint32_t id);

// The shell reports `code` (a mouse message or a balloon click) on icon `id`, as it does for an
// icon at version 4, or at version 0, which it keeps for an icon nobody set the version of.
void SendIconEvent(std::uint32_t id, std::uint32_t code);
void SendIconEventAtVersionZero(std::uint32_t id, std::uint32_t code);

// Returns once the system's double-click time has passed, after which a key on the icon is a
// new key.
void WaitPastDoubleClickTime();

// The shell's own report of a left press on the tray's one icon, as the tray's window got it:
// the code alone at version 0, the icon's id in the high word at version 4. None when the shell
// showed no icon or reported nothing.
std::optional<std::uint32_t> LParamOfAClick();

// Explorer's announcement of a new taskbar, broadcast to every top-level window.
void BroadcastTaskbarCreated();

// Dispatches the system messages waiting for the calling thread's windows.
void DispatchWaitingMessages();

} // namespace ShellSide
