#include "platform/gui/win32/tray/TrayWindow.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/gui/win32/HiddenWindow.h"

#include <shellapi.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr UINT kCallbackMessage = WM_APP + 1;
constexpr wchar_t kClassName[] = L"PironeaTrayWindow";

TrayWindow::Handlers g_handlers;

UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryEveryMs = 3000;

// Windows sends NIN_KEYSELECT twice for one Enter (once for Space), so a second one so soon
// after the last taken is the same key.
bool RepeatsKeySelect(std::uint32_t id) {
    static std::map<std::uint32_t, DWORD> taken;
    const DWORD now = GetTickCount();
    const auto last = taken.find(id);
    if (last != taken.end() && now - last->second <= GetDoubleClickTime())
        return true;
    taken[id] = now;
    return false;
}

// Version 4 reports both a mouse button's press and, after its release, a selection
// (NIN_SELECT) or the menu (WM_CONTEXTMENU), which the keyboard also sends. The program acts on
// presses, so a release's report counts only when no press of that button came before it.
std::uint32_t VersionZeroCode(std::uint32_t id, UINT code) {
    static std::set<std::uint32_t> rightPressed;
    switch (code) {
    case NIN_KEYSELECT:
        return RepeatsKeySelect(id) ? 0 : WM_LBUTTONDOWN;
    case WM_RBUTTONDOWN:
        rightPressed.insert(id);
        return code;
    case WM_CONTEXTMENU:
        return rightPressed.erase(id) ? 0 : WM_RBUTTONDOWN;
    default:
        return code;
    }
}

// Version 4 puts the code and the icon in lParam. An icon the shell holds at version 0 (taken
// after Explorer's own time-out, before the layer could set the version) has the icon in wParam
// and the code alone in lParam: the layer's icons are numbered from 1, so a high word of 0
// marks it.
void ReportIconEvent(WPARAM wParam, LPARAM lParam) {
    const auto id = static_cast<std::uint32_t>(HIWORD(lParam));
    if (id == 0)
        g_handlers.iconEvent(static_cast<std::uint32_t>(wParam), static_cast<UINT>(lParam));
    else
        g_handlers.iconEvent(id, VersionZeroCode(id, LOWORD(lParam)));
}

LRESULT CALLBACK TrayWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCallbackMessage && g_handlers.iconEvent) {
        ReportIconEvent(wParam, lParam);
        return 0;
    }
    if (message == WM_TIMER && wParam == kRetryTimer && g_handlers.retry) {
        g_handlers.retry();
        return 0;
    }
    if (message == WM_DPICHANGED && g_handlers.iconSizeMayChange) {
        g_handlers.iconSizeMayChange();
        return 0;
    }
    // The screen's DPI or the icons' metrics may have changed with either.
    if ((message == WM_DISPLAYCHANGE || message == WM_SETTINGCHANGE) &&
        g_handlers.iconSizeMayChange)
        g_handlers.iconSizeMayChange();
    if (message != 0 && message == TaskbarCreatedMessage() && g_handlers.taskbarCreated) {
        g_handlers.taskbarCreated();
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

// Never shown, so it has no taskbar button; the registration comes first so that the
// window already gets the broadcast. Run as administrator, the program would not get it from
// Explorer, which runs with less: the message filter lets it through.
HWND MakeWindow() {
    TaskbarCreatedMessage();
    return CreateHiddenWindow({.className = kClassName,
                               .procedure = TrayWindowProc,
                               .allowedMessage = TaskbarCreatedMessage()});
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
    data.cbSize = sizeof data;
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
        // Version 4 shows the tooltip only when asked to.
        data.uFlags |= NIF_TIP | NIF_SHOWTIP;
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

// The version is the icon's for as long as the shell holds it. An add that Explorer took after
// its own time-out reports a failure, and the change that then succeeds is the first sign of
// the icon, so the version follows every change that succeeds.
bool TrayWindow::Notify(Change change, const Icon& icon) {
    NOTIFYICONDATAW data = Record(icon);
    if (!Shell_NotifyIconW(ShellMessage(change), &data))
        return false;
    if (change != Change::Delete) {
        data.uVersion = NOTIFYICON_VERSION_4;
        Shell_NotifyIconW(NIM_SETVERSION, &data);
    }
    return true;
}

void TrayWindow::SetRetrying(bool on) {
    if (on)
        SetTimer(Window(), kRetryTimer, kRetryEveryMs, nullptr);
    else
        KillTimer(Window(), kRetryTimer);
}

int TrayWindow::IconSize() {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    using MetricsForDpi = int(WINAPI*)(int, UINT);
    // Windows 10 1607's: before it the whole screen has one DPI.
    static const auto dpiForWindow =
        LaterSystemCall<DpiForWindow>(L"user32.dll", "GetDpiForWindow");
    static const auto metricsForDpi =
        LaterSystemCall<MetricsForDpi>(L"user32.dll", "GetSystemMetricsForDpi");
    if (dpiForWindow && metricsForDpi)
        return metricsForDpi(SM_CXSMICON, dpiForWindow(Window()));
    return GetSystemMetrics(SM_CXSMICON);
}

void* TrayWindow::Handle() {
    return Window();
}
