#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The layer's hidden top-level window, which holds the program's tray icons at the shell and
// owns the tray's menu, in standard types for the layer's units. Not a message-only window:
// those never get the shell's "TaskbarCreated" broadcast. User-interface thread only.
namespace TrayWindow {

struct Handlers {
    // A mouse or balloon event on icon `id`: the message code the shell reports (version 0).
    std::function<void(std::uint32_t id, std::uint32_t code)> iconEvent;
    // The shell's taskbar was made anew (Explorer started or restarted): every icon is gone.
    std::function<void()> taskbarCreated;
};

// Made, with the window, on the first call.
void SetHandlers(Handlers handlers);

// The fields of the shell's version-2 record that the layer fills.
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

// Shell_NotifyIconW itself: false when the shell refused or has no taskbar.
bool Notify(Change change, const Icon& icon);

// The window's handle, for the tray menu and tests.
void* Handle();
// The message the shell posts the icons' events with, for tests.
std::uint32_t CallbackMessage();

} // namespace TrayWindow
