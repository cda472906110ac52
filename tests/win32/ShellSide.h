#pragma once

#include <cstdint>

// The shell's side of the tray, for the tests: what the real shell holds, and the messages it
// sends the tray's window.
namespace ShellSide {

// Whether the shell holds icon `id` of the tray's window.
bool HoldsIcon(std::uint32_t id);

// Another hand adds (or deletes) icon `id` of the tray's window, as if it were the layer's: the
// shell then refuses the layer's own add.
bool AddIcon(std::uint32_t id);
bool DeleteIcon(std::uint32_t id);

// The shell reports `code` (a mouse message or a balloon click) on icon `id`.
void SendIconEvent(std::uint32_t id, std::uint32_t code);

// Explorer's announcement of a new taskbar, broadcast to every top-level window.
void BroadcastTaskbarCreated();

// Dispatches the system messages waiting for the calling thread's windows.
void DispatchWaitingMessages();

} // namespace ShellSide
