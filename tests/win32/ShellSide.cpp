#include "ShellSide.h"

#include "platform/core/win32/WindowsApi.h"

#include <shellapi.h>

#include <chrono>

namespace {

using NotifyIconCall = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);

// The system's own Shell_NotifyIconW, which this suite's hand calls directly.
NotifyIconCall TheShell() {
    static const auto call = reinterpret_cast<NotifyIconCall>(reinterpret_cast<void (*)()>(
        GetProcAddress(LoadLibraryW(L"shell32.dll"), "Shell_NotifyIconW")));
    return call;
}

std::optional<ShellSide::Icon> g_lastAdded;

BOOL WINAPI HandToTheShell(DWORD message, PNOTIFYICONDATAW data) {
    const BOOL taken = TheShell()(message, data);
    if (taken && message == NIM_ADD)
        g_lastAdded = ShellSide::Icon{
            .window = data->hWnd,
            .id = data->uID,
            .callbackMessage = (data->uFlags & NIF_MESSAGE) ? data->uCallbackMessage : 0,
        };
    return taken;
}

NOTIFYICONDATAW RecordOf(const ShellSide::Icon& icon) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = static_cast<HWND>(icon.window);
    data.uID = icon.id;
    return data;
}

void PostReport(const ShellSide::Icon& icon, WPARAM wParam, LPARAM lParam) {
    if (icon.callbackMessage)
        PostMessageW(static_cast<HWND>(icon.window), icon.callbackMessage, wParam, lParam);
}

} // namespace

// The program's calls reach the shell through the first import of Shell_NotifyIconW the linker
// finds: this one, which sees each record the shell is handed, as the shell does.
extern "C" {
NotifyIconCall __imp_Shell_NotifyIconW = HandToTheShell;
}

std::optional<ShellSide::Icon> ShellSide::LastAdded() {
    return g_lastAdded;
}

void ShellSide::Forget() {
    g_lastAdded.reset();
}

// A change of nothing succeeds only on an icon the shell holds.
bool ShellSide::HoldsIcon(const Icon& icon) {
    NOTIFYICONDATAW data = RecordOf(icon);
    return TheShell()(NIM_MODIFY, &data) != FALSE;
}

// Version 4: the icon's anchor in wParam, the code and the icon in lParam.
void ShellSide::SendIconEvent(const Icon& icon, std::uint32_t code) {
    PostReport(icon, MAKEWPARAM(10, 10), MAKELPARAM(code, icon.id));
}

// Version 0: the icon in wParam, the code alone in lParam.
void ShellSide::SendIconEventAtVersionZero(const Icon& icon, std::uint32_t code) {
    PostReport(icon, icon.id, code);
}

void ShellSide::WaitPastDoubleClickTime() {
    Sleep(GetDoubleClickTime() + 100);
}

bool ShellSide::AddIcon(const Icon& icon) {
    NOTIFYICONDATAW data = RecordOf(icon);
    data.uFlags = NIF_MESSAGE;
    data.uCallbackMessage = icon.callbackMessage;
    return TheShell()(NIM_ADD, &data) != FALSE;
}

bool ShellSide::DeleteIcon(const Icon& icon) {
    NOTIFYICONDATAW data = RecordOf(icon);
    return TheShell()(NIM_DELETE, &data) != FALSE;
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

ShellSide::Icon g_clicked;
LPARAM g_reported = 0;

LRESULT CALLBACK NoteReport(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == g_clicked.window &&
        sent->message == g_clicked.callbackMessage)
        g_reported = sent->lParam;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// Wine's shell draws each icon in a window of its own in its stand-alone tray (there is no
// tray host on the suite's display), which reports the presses it gets as the shell does.
std::optional<std::uint32_t> ShellSide::LParamOfAClick(const Icon& icon) {
    const HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    const HWND shown = FindWindowExW(tray, nullptr, L"__winex11_tray_icon", nullptr);
    if (!shown)
        return std::nullopt;
    g_clicked = icon;
    g_reported = 0;
    const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, NoteReport, nullptr, GetCurrentThreadId());
    PostMessageW(shown, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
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
