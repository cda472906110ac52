#include "platform/gui/win32/session/SingleInstanceApi.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/gui/win32/HiddenWindow.h"

#include <cwchar>

namespace {

constexpr wchar_t kClassName[] = L"PironeaSecondStartWindow";
constexpr wchar_t kMessageName[] = L"Pironea.SecondStart";
// What the listener answers: an unknown window would give DefWindowProc's 0.
constexpr LRESULT kAnswer = 0x5049;

void (*g_received)() = nullptr;

UINT SecondStartMessage() {
    static const UINT message = RegisterWindowMessageW(kMessageName);
    return message;
}

LRESULT CALLBACK ListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != 0 && message == SecondStartMessage() && g_received) {
        // The second start waits for the answer; the windows are brought forward after it.
        ReplyMessage(kAnswer);
        g_received();
        return kAnswer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

SingleInstanceApi::LockOpen SingleInstanceApi::OpenLockFile(const std::wstring& path) {
    // Never closed by the program.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        return LockOpen::Taken;
    return GetLastError() == ERROR_SHARING_VIOLATION ? LockOpen::InUse : LockOpen::Unavailable;
}

std::wstring SingleInstanceApi::FolderId(const std::wstring& path) {
    const HANDLE folder = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(folder, &information);
    CloseHandle(folder);
    if (!known)
        return {};
    wchar_t id[32];
    std::swprintf(id, 32, L"%08lx.%08lx%08lx", information.dwVolumeSerialNumber,
                  information.nFileIndexHigh, information.nFileIndexLow);
    return id;
}

// A top-level window, never shown, so that FindWindowW finds it.
void SingleInstanceApi::ListenForSecondStarts(const std::wstring& windowName, void (*received)()) {
    g_received = received;
    // A copy run as administrator still hears a second start of the same user's.
    CreateHiddenWindow({.className = kClassName,
                        .procedure = ListenerProc,
                        .title = windowName.c_str(),
                        .allowedMessage = SecondStartMessage()});
}

std::uintptr_t SingleInstanceApi::FindListener(const std::wstring& windowName) {
    return reinterpret_cast<std::uintptr_t>(FindWindowW(kClassName, windowName.c_str()));
}

bool SingleInstanceApi::SendSecondStart(std::uintptr_t window, unsigned timeoutMs) {
    const HWND listener = reinterpret_cast<HWND>(window);
    DWORD process = 0;
    // The copy started last is the one in the foreground; the first may take it over.
    if (GetWindowThreadProcessId(listener, &process))
        AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(listener, SecondStartMessage(), 0, 0, SMTO_ABORTIFHUNG, timeoutMs,
                               &answer) != 0 &&
           answer == static_cast<DWORD_PTR>(kAnswer);
}
