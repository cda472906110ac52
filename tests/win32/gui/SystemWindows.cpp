#include "tests/win32/gui/SystemWindows.h"

#include "platform/core/win32/WindowsApi.h"

#include <algorithm>

namespace {

HWND Handle(void* window) {
    return static_cast<HWND>(window);
}

} // namespace

void* SystemWindows::FindDialog(const std::wstring& title) {
    return FindWindowW(L"#32770", title.c_str());
}

std::wstring SystemWindows::ItemText(void* dialog, int id) {
    wchar_t text[1024] = {};
    const UINT length = GetDlgItemTextW(Handle(dialog), id, text, 1024);
    return std::wstring(text, length);
}

std::string SystemWindows::ItemTextCp932(void* dialog, int id) {
    const std::wstring wide = ItemText(dialog, id);
    std::string bytes(wide.size() * 2, '\0');
    const int size =
        WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                            static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(std::max(size, 0)));
    return bytes;
}

std::wstring SystemWindows::Title(void* dialog) {
    wchar_t text[256] = {};
    const int length = GetWindowTextW(Handle(dialog), text, 256);
    return std::wstring(text, static_cast<std::size_t>(std::max(length, 0)));
}

void SystemWindows::TypeItemText(void* dialog, int id, const std::wstring& text) {
    SetDlgItemTextW(Handle(dialog), id, text.c_str());
}

void* SystemWindows::Owner(void* window) {
    return GetWindow(Handle(window), GW_OWNER);
}

bool SystemWindows::IsVisible(void* window) {
    return IsWindowVisible(Handle(window)) != FALSE;
}

bool SystemWindows::HasExtendedStyle(void* window, unsigned long style) {
    return (static_cast<unsigned long>(GetWindowLongPtrW(Handle(window), GWL_EXSTYLE)) & style) ==
           style;
}

void SystemWindows::PostClick(void* dialog, int id) {
    PostMessageW(GetDlgItem(Handle(dialog), id), BM_CLICK, 0, 0);
}

void SystemWindows::PostKey(void* dialog, int id, int virtualKey) {
    const HWND control = GetDlgItem(Handle(dialog), id);
    SetFocus(control);
    PostMessageW(control, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
    PostMessageW(control, WM_KEYUP, static_cast<WPARAM>(virtualKey), 0xC0000001);
}

void SystemWindows::PostClose(void* dialog) {
    PostMessageW(Handle(dialog), WM_CLOSE, 0, 0);
}

std::wstring SystemWindows::ClipboardUnicodeText() {
    if (!OpenClipboard(nullptr))
        return {};
    std::wstring text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = wide;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool SystemWindows::IsMovableBlock(const void* block) {
    const HGLOBAL handle = const_cast<void*>(block);
    void* bytes = GlobalLock(handle);
    const bool movable = bytes && bytes != block;
    if (bytes)
        GlobalUnlock(handle);
    return movable;
}
