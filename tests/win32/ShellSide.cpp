#include "ShellSide.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/gui/win32/tray/TrayWindow.h"

#include <shellapi.h>

// A change of nothing succeeds only on an icon the shell holds.
bool ShellSide::HoldsIcon(std::uint32_t id) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = static_cast<HWND>(TrayWindow::Handle());
    data.uID = id;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// Version 4: the icon's anchor in wParam, the code and the icon in lParam.
void ShellSide::SendIconEvent(std::uint32_t id, std::uint32_t code) {
    PostMessageW(static_cast<HWND>(TrayWindow::Handle()), TrayWindow::CallbackMessage(),
                 MAKEWPARAM(10, 10), MAKELPARAM(code, id));
}

bool ShellSide::AddIcon(std::uint32_t id) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = static_cast<HWND>(TrayWindow::Handle());
    data.uID = id;
    return Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

bool ShellSide::DeleteIcon(std::uint32_t id) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = static_cast<HWND>(TrayWindow::Handle());
    data.uID = id;
    return Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

void ShellSide::BroadcastTaskbarCreated() {
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
}

void ShellSide::DispatchWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
