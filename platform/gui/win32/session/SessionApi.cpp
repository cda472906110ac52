#include "platform/gui/win32/session/SessionApi.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/gui/win32/dialog/DialogApi.h"

#include <string_view>

namespace {

constexpr UINT kWakeMessage = WM_APP + 1;
constexpr UINT_PTR kTickTimer = 1;
constexpr wchar_t kPumpClass[] = L"PironeaQueuePump";

LRESULT CALLBACK PumpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kWakeMessage || message == WM_TIMER) {
        if (message == WM_TIMER)
            KillTimer(window, kTickTimer);
        const auto* dispatch = reinterpret_cast<const std::function<void()>*>(
            GetWindowLongPtrW(window, GWLP_USERDATA));
        if (dispatch)
            (*dispatch)();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterPumpClass() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PumpProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kPumpClass;
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

void* SessionApi::CreatePumpWindow(const std::function<void()>* dispatch) {
    if (!RegisterPumpClass())
        return nullptr;
    const HWND window = CreateWindowExW(0, kPumpClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dispatch));
    return window;
}

void SessionApi::DestroyPumpWindow(void* window) {
    SetWindowLongPtrW(static_cast<HWND>(window), GWLP_USERDATA, 0);
    DestroyWindow(static_cast<HWND>(window));
}

void SessionApi::WakePumpWindow(void* window) {
    PostMessageW(static_cast<HWND>(window), kWakeMessage, 0, 0);
}

void SessionApi::SetPumpTick(void* window, long long ms) {
    const HWND pump = static_cast<HWND>(window);
    if (ms < 0) {
        KillTimer(pump, kTickTimer);
        return;
    }
    // The system's timers cannot be shorter than USER_TIMER_MINIMUM: a tick due now comes
    // then.
    SetTimer(pump, kTickTimer, static_cast<UINT>(ms), nullptr);
}

namespace {

constexpr wchar_t kSessionClass[] = L"PironeaSessionWindow";

LRESULT CALLBACK SessionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Nothing is left to save: every change is saved as it is recorded.
    if (message == WM_QUERYENDSESSION)
        return TRUE;
    if (message == WM_ENDSESSION) {
        const auto ending = reinterpret_cast<void (*)()>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (wParam && ending)
            ending();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

// Not a message-only window: those hear of no end of the session.
void* SessionApi::CreateSessionWindow(void (*ending)()) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = SessionProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kSessionClass;
    if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kSessionClass, L"", WS_POPUP, 0, 0, 0, 0,
                                        nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ending));
    return window;
}

void SessionApi::DestroySessionWindow(void* window) {
    DestroyWindow(static_cast<HWND>(window));
}

void SessionApi::RegisterForRestart() {
    RegisterApplicationRestart(nullptr, RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_REBOOT);
}

void SessionApi::ShowExclamationBox(const std::wstring& text, const std::wstring& caption) {
    MessageBoxW(static_cast<HWND>(DialogApi::HiddenOwner()), text.c_str(), caption.c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

namespace {

struct WantedBox {
    const std::wstring& text;
    const std::wstring& caption;
};

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK RaiseIfWanted(HWND window, LPARAM wanted) {
    constexpr int kMessageTextId = 0xFFFF; // the box's static text
    const auto& box = *reinterpret_cast<const WantedBox*>(wanted);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    const HWND message = GetDlgItem(window, kMessageTextId);
    if (std::wstring_view(className) != L"#32770" || !IsWindowVisible(window) || !message ||
        WindowText(window) != box.caption || WindowText(message) != box.text)
        return TRUE;
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
    return FALSE;
}

} // namespace

void SessionApi::RaiseExclamationBox(const std::wstring& text, const std::wstring& caption) {
    WantedBox wanted{text, caption};
    EnumThreadWindows(GetCurrentThreadId(), RaiseIfWanted, reinterpret_cast<LPARAM>(&wanted));
}
