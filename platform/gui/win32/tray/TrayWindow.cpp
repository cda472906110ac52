#include "platform/gui/win32/tray/TrayWindow.h"

#include "platform/core/win32/WindowsApi.h"

#include <shellapi.h>

#include <algorithm>

namespace {

constexpr UINT kCallbackMessage = WM_APP + 1;
constexpr wchar_t kClassName[] = L"PironeaTrayWindow";

TrayWindow::Handlers g_handlers;

UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

LRESULT CALLBACK TrayWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCallbackMessage && g_handlers.iconEvent) {
        g_handlers.iconEvent(static_cast<std::uint32_t>(wParam),
                             static_cast<std::uint32_t>(LOWORD(lParam)));
        return 0;
    }
    if (message != 0 && message == TaskbarCreatedMessage() && g_handlers.taskbarCreated) {
        g_handlers.taskbarCreated();
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

// Never shown, so it has no taskbar button; the registration comes first so that the
// window already gets the broadcast.
HWND MakeWindow() {
    TaskbarCreatedMessage();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = TrayWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
    return CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, windowClass.hInstance, nullptr);
}

HWND Window() {
    static const HWND window = MakeWindow();
    return window;
}

template <std::size_t N> void CopyText(wchar_t (&field)[N], const std::wstring& text) {
    const std::size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.data(), length, field);
    field[length] = L'\0';
}

NOTIFYICONDATAW Record(const TrayWindow::Icon& icon) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = Window();
    data.uID = icon.id;
    if (icon.bCallback) {
        data.uFlags |= NIF_MESSAGE;
        data.uCallbackMessage = kCallbackMessage;
    }
    if (icon.hIcon) {
        data.uFlags |= NIF_ICON;
        data.hIcon = static_cast<HICON>(icon.hIcon);
    }
    if (icon.tip) {
        data.uFlags |= NIF_TIP;
        CopyText(data.szTip, *icon.tip);
    }
    if (icon.balloon) {
        data.uFlags |= NIF_INFO;
        CopyText(data.szInfoTitle, icon.balloon->title);
        CopyText(data.szInfo, icon.balloon->text);
        data.uTimeout = icon.balloon->timeoutMs;
        data.dwInfoFlags = NIIF_NONE;
    }
    return data;
}

DWORD ShellMessage(TrayWindow::Change change) {
    switch (change) {
    case TrayWindow::Change::Add:
        return NIM_ADD;
    case TrayWindow::Change::Modify:
        return NIM_MODIFY;
    case TrayWindow::Change::Delete:
        break;
    }
    return NIM_DELETE;
}

} // namespace

void TrayWindow::SetHandlers(Handlers handlers) {
    g_handlers = std::move(handlers);
    Window();
}

bool TrayWindow::Notify(Change change, const Icon& icon) {
    NOTIFYICONDATAW data = Record(icon);
    return Shell_NotifyIconW(ShellMessage(change), &data) != FALSE;
}

void* TrayWindow::Handle() {
    return Window();
}

std::uint32_t TrayWindow::CallbackMessage() {
    return kCallbackMessage;
}
