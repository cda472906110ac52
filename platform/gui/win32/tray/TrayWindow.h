#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The layer's hidden top-level window, which holds the program's tray icons at the shell and
// owns the tray's menu, in standard types for the layer's units. Not a message-only window:
// those never get the shell's "TaskbarCreated" broadcast. User-interface thread only.
namespace TrayWindow {

struct Handlers {
    // A press, a balloon click or a choice from the keyboard on icon `id`, as the code the
    // shell reports without a version (WM_LBUTTONDOWN for Enter, WM_RBUTTONDOWN for the menu
    // key or Shift+F10).
    std::function<void(std::uint32_t id, std::uint32_t code)> iconEvent;
    // The shell's taskbar was made anew (Explorer started or restarted): every icon is gone.
    std::function<void()> taskbarCreated;
    // The retry timer is due (SetRetrying).
    std::function<void()> retry;
    // The window's DPI, the screen's or the system's metrics changed, and IconSize may have
    // changed with them.
    std::function<void()> iconSizeMayChange;
};

// Made, with the window, on the first call.
void SetHandlers(Handlers handlers);

// The fields of the shell's record that the layer fills.
struct Icon {
    std::uint32_t id = 0;
    bool bCallback = false;
    void* hIcon = nullptr; // set: the icon changes
    const std::wstring* tip = nullptr;
    struct Balloon {
        std::wstring title;
        std::wstring text;
        std::uint32_t timeoutMs;
    };
    const Balloon* balloon = nullptr;
};

enum class Change { Add, Modify, Delete };

// Shell_NotifyIconW itself: false when the shell refused or has no taskbar. An icon added or
// changed takes version 4 of the shell's reports, which reach the keyboard.
bool Notify(Change change, const Icon& icon);

// While on, `retry` is called every few seconds.
void SetRetrying(bool on);

// The notification area's icon size in pixels at the window's DPI: 16 at 100 %, 24 at 150 %.
int IconSize();

// The window's handle, which owns the tray menu.
void* Handle();

} // namespace TrayWindow
