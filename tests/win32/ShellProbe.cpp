// The end-to-end run's hand on Wine's side, run beside the program under test:
//   shell_probe taskbar-created     broadcasts Explorer's "TaskbarCreated"
//   shell_probe holds-icon <id>     exit 0 when the shell holds icon <id> of the program's tray
//                                   window
//   shell_probe client-size <title> prints the client area of the window titled <title>, in
//                                   pixels, "<width> <height>"; exit 1 when there is none
//   shell_probe visible <title>     exit 0 when a window titled <title> is visible (the hidden
//                                   host window bears the message boxes' title too)
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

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
    std::fprintf(stderr, "usage: shell_probe taskbar-created | holds-icon <id> | "
                         "client-size <title> | visible <title>\n");
    return 2;
}
