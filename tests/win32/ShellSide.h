#pragma once

#include <cstdint>
#include <optional>

// The shell's side of the tray, for the tests: what the real shell holds, and the messages it
// sends the tray's window. Like the shell, it knows an icon only from the records the
// program's calls hand it.
namespace ShellSide {

// An icon as the shell knows it: the window its reports go to, its number beside that window,
// and the message of its reports (0: none asked for).
struct Icon {
    void* window = nullptr;
    std::uint32_t id = 0;
    std::uint32_t callbackMessage = 0;
    bool operator==(const Icon&) const = default;
};

// The icon of the last add the shell took from the program; none since Forget.
std::optional<Icon> LastAdded();
void Forget();

// Whether the shell holds the icon.
bool HoldsIcon(const Icon& icon);

// Another hand adds (or deletes) the icon, as if it were the program's, with its callback but no
// version: the shell then refuses the program's own add.
bool AddIcon(const Icon& icon);
bool DeleteIcon(const Icon& icon);

// The shell reports `code` (a mouse message or a balloon click) on the icon, as it does for an
// icon at version 4, or at version 0, which it keeps for an icon nobody set the version of.
// Nothing for an icon without a callback message.
void SendIconEvent(const Icon& icon, std::uint32_t code);
void SendIconEventAtVersionZero(const Icon& icon, std::uint32_t code);

// Returns once the system's double-click time has passed, after which a key on the icon is a
// new key.
void WaitPastDoubleClickTime();

// Wine's shell's own report of a left press on its one icon, as the icon's window got it: the
// code alone at version 0, the icon's id in the high word at version 4. None when the shell
// showed no icon or reported nothing.
std::optional<std::uint32_t> LParamOfAClick(const Icon& icon);

// Explorer's announcement of a new taskbar, broadcast to every top-level window.
void BroadcastTaskbarCreated();

// Dispatches the system messages waiting for the calling thread's windows.
void DispatchWaitingMessages();

} // namespace ShellSide
