/*
 * Wraps the system calls behind the queue pump, the session's end and the exclamation box. The
 * pump and session windows each carry a pointer in GWLP_USERDATA that their procedure calls:
 * posted wake-ups and timer ticks run the pump's dispatch function, and WM_ENDSESSION runs the
 * session's callback. No handle to the box is kept: raising it searches the thread's windows for
 * one with the same caption and text.
 */
#include "platform/gui/win32/session/SessionApi.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/gui/win32/HiddenWindow.h"
#include "platform/gui/win32/dialog/DialogApi.h"

#include <string_view>

namespace {

constexpr UINT kWakeMessage = WM_APP + 1;
constexpr UINT_PTR kTickTimer = 1;
constexpr wchar_t kPumpClass[] = L"PironeaQueuePump";

LRESULT CALLBACK PumpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kWakeMessage || message == WM_TIMER) {
        // System timers repeat, so the tick is stopped to make it fire once. This comes before the
        // dispatch, which may set a new tick that must survive.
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

} // namespace

// The window keeps the pointer, not a copy, so the function must live until DestroyPumpWindow.
void* SessionApi::CreatePumpWindow(const std::function<void()>* dispatch) {
    return CreateHiddenWindow({.className = kPumpClass,
                               .procedure = PumpProc,
                               .messageOnly = true,
                               .data = const_cast<std::function<void()>*>(dispatch)});
}

void SessionApi::DestroyPumpWindow(void* window) {
    // Cleared first, so a message handled while the window is destroyed finds no function to call.
    SetWindowLongPtrW(static_cast<HWND>(window), GWLP_USERDATA, 0);
    DestroyWindow(static_cast<HWND>(window));
}

void SessionApi::WakePumpWindow(void* window) {
    PostMessageW(static_cast<HWND>(window), kWakeMessage, 0, 0);
}

void SessionApi::SetPumpTick(void* window, long long ms) {
    const HWND pump = static_cast<HWND>(window);
    // A negative time means no tick. Otherwise the same timer id replaces the pending tick, so at
    // most one waits.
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
        // A zero wParam means that the session is not ending after all.
        if (wParam && ending)
            ending();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

// Not a message-only window: those hear of no end of the session.
void* SessionApi::CreateSessionWindow(void (*ending)()) {
    return CreateHiddenWindow({.className = kSessionClass,
                               .procedure = SessionProc,
                               .data = reinterpret_cast<void*>(ending)});
}

void SessionApi::DestroySessionWindow(void* window) {
    DestroyWindow(static_cast<HWND>(window));
}

void SessionApi::RegisterForRestart() {
    // The three flags rule out a restart after a crash, a hang or a reboot, which leaves the one
    // after an update.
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
    // The reported length leaves out the terminator: "Error" needs room for 6, and the resize to
    // the count copied brings it back to 5.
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
    // #32770 is the class of system dialogs in general, so the caption and text must match too;
    // TRUE goes on to the next window.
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
    // Only the calling thread's windows are searched, so the call must come from the thread that
    // shows the box.
    EnumThreadWindows(GetCurrentThreadId(), RaiseIfWanted, reinterpret_cast<LPARAM>(&wanted));
}
