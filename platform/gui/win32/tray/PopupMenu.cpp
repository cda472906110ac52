#include "platform/gui/win32/tray/PopupMenu.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/gui/win32/tray/TrayWindow.h"

std::uint32_t PopupMenu::Track(const std::vector<Item>& items, int x, int y) {
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return 0;
    for (const Item& item : items)
        AppendMenuW(menu, MF_STRING, item.id, item.text.c_str());
    const auto owner = static_cast<HWND>(TrayWindow::Handle());
    // A tray's menu closes when the user clicks elsewhere only if its owner is in the
    // foreground, and the next one opens at once only after a message has reached the owner.
    SetForegroundWindow(owner);
    const BOOL chosen = TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y,
                                         owner, nullptr);
    PostMessageW(owner, WM_NULL, 0, 0);
    DestroyMenu(menu);
    return static_cast<std::uint32_t>(chosen);
}
