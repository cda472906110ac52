// The end-to-end run's hand on Wine's side, run beside the program under test:
//   shell_probe taskbar-created     broadcasts Explorer's "TaskbarCreated"
//   shell_probe holds-icon <id>     exit 0 when the shell holds icon <id> of the program's tray
//                                   window
//   shell_probe client-size <title> prints the client area of the window titled <title>, in
//                                   pixels, "<width> <height>"; exit 1 when there is none
//   shell_probe visible <title>     exit 0 when a window titled <title> is visible (the hidden
//                                   host window bears the message boxes' title too)
//   shell_probe end-session         ends the session for the process of the program's tray
//                                   window as Restart Manager does to close it for an
//                                   installer; exit 1 when a window refuses
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

HWND TrayWindow() {
    return FindWindowW(L"PironeaTrayWindow", nullptr);
}

bool HoldsIcon(UINT id) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = TrayWindow();
    data.uID = id;
    return data.hWnd && Shell_NotifyIconW(NIM_MODIFY, &data);
}

int ClientSize(const wchar_t* title) {
    const HWND window = FindWindowW(nullptr, title);
    RECT client{};
    if (!window || !GetClientRect(window, &client))
        return 1;
    std::printf("%ld %ld\n", client.right, client.bottom);
    return 0;
}

bool AnyVisible(const wchar_t* title) {
    struct Search {
        const wchar_t* title;
        bool found;
    } search{title, false};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(lParam);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            wanted.found = IsWindowVisible(window) && std::wstring(text) == wanted.title;
            return !wanted.found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> TopLevelWindowsOf(DWORD process) {
    struct Search {
        DWORD process;
        std::vector<HWND> windows;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            if (GetWindowThreadProcessId(window, &owner) && owner == wanted.process)
                wanted.windows.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

// Every top-level window, shown or not, is asked whether the session may end, and once all
// have agreed each is told that it ends. The process may be gone before the last is told.
int EndSession() {
    DWORD process = 0;
    const HWND tray = TrayWindow();
    if (!tray || !GetWindowThreadProcessId(tray, &process))
        return 1;
    const std::vector<HWND> windows = TopLevelWindowsOf(process);
    std::printf("windows %zu\n", windows.size());
    constexpr UINT kTimeoutMs = 5000;
    for (const HWND window : windows) {
        DWORD_PTR agreed = 0;
        if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP,
                                 SMTO_ABORTIFHUNG, kTimeoutMs, &agreed) ||
            !agreed) {
            std::fprintf(stderr, "window %p refused the end of the session\n",
                         static_cast<void*>(window));
            return 1;
        }
    }
    for (const HWND window : windows) {
        DWORD_PTR ignored = 0;
        if (IsWindow(window))
            SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG,
                                kTimeoutMs, &ignored);
    }
    return 0;
}

} // namespace

int main() {
    // Pixels as the screen has them, whatever the program's awareness.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"taskbar-created" && argc == 2)
        return PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0) ? 0
                                                                                             : 1;
    if (command == L"holds-icon" && argc == 3)
        return HoldsIcon(static_cast<UINT>(std::wcstoul(argv[2], nullptr, 10))) ? 0 : 1;
    if (command == L"client-size" && argc == 3)
        return ClientSize(argv[2]);
    if (command == L"visible" && argc == 3)
        return AnyVisible(argv[2]) ? 0 : 1;
    if (command == L"end-session" && argc == 2)
        return EndSession();
    std::fprintf(stderr, "usage: shell_probe taskbar-created | holds-icon <id> | "
                         "client-size <title> | visible <title> | end-session\n");
    return 2;
}
