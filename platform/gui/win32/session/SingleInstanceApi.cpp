#include "platform/gui/win32/session/SingleInstanceApi.h"

#include "platform/core/win32/WindowsApi.h"

namespace {

constexpr wchar_t kClassName[] = L"PironeaSecondStartWindow";

UINT g_message = 0;
void (*g_received)() = nullptr;

LRESULT CALLBACK ListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != 0 && message == g_message && g_received) {
        g_received();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

std::string SingleInstanceApi::UpperCase(const std::string& path) {
    std::string upper = path;
    if (!upper.empty())
        CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    return upper;
}

bool SingleInstanceApi::CreateNamedMutex(const std::wstring& name) {
    // Never closed: the system releases it as the process ends, also at a crash.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    return !(error == ERROR_ALREADY_EXISTS || (!mutex && error == ERROR_ACCESS_DENIED));
}

void SingleInstanceApi::Broadcast(const std::wstring& messageName) {
    const UINT message = RegisterWindowMessageW(messageName.c_str());
    if (message == 0)
        return;
    // The copy started last is the one in the foreground; the first may take it over.
    AllowSetForegroundWindow(ASFW_ANY);
    PostMessageW(HWND_BROADCAST, message, 0, 0);
}

// A top-level window, never shown: broadcasts reach no message-only window.
void SingleInstanceApi::ListenForBroadcast(const std::wstring& messageName, void (*received)()) {
    g_message = RegisterWindowMessageW(messageName.c_str());
    g_received = received;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ListenerProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
    CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                    windowClass.hInstance, nullptr);
}
