#include "ShellSide.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/gui/win32/tray/TrayWindow.h"

#include <shellapi.h>

#include <chrono>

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

// Version 0: the icon in wParam, the code alone in lParam.
void ShellSide::SendIconEventAtVersionZero(std::uint32_t id, std::uint32_t code) {
    PostMessageW(static_cast<HWND>(TrayWindow::Handle()), TrayWindow::CallbackMessage(), id, code);
}

void ShellSide::WaitPastDoubleClickTime() {
    Sleep(GetDoubleClickTime() + 100);
}

bool ShellSide::AddIcon(std::uint32_t id) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = static_cast<HWND>(TrayWindow::Handle());
    data.uID = id;
    data.uFlags = NIF_MESSAGE;
    data.uCallbackMessage = TrayWindow::CallbackMessage();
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
namespace {

LPARAM g_reported = 0;

LRESULT CALLBACK NoteReport(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == TrayWindow::Handle() &&
        sent->message == TrayWindow::CallbackMessage())
        g_reported = sent->lParam;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// Wine's shell draws each icon in a window of its own in its stand-alone tray (there is no
// tray host on the suite's display), which reports the presses it gets as the shell does.
std::optional<std::uint32_t> ShellSide::LParamOfAClick() {
    const HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    const HWND icon = FindWindowExW(tray, nullptr, L"__winex11_tray_icon", nullptr);
    if (!icon)
        return std::nullopt;
    g_reported = 0;
    const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, NoteReport, nullptr, GetCurrentThreadId());
    PostMessageW(icon, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!g_reported && std::chrono::steady_clock::now() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        DispatchWaitingMessages();
    }
    UnhookWindowsHookEx(hook);
    if (!g_reported)
        return std::nullopt;
    return static_cast<std::uint32_t>(g_reported);
}
