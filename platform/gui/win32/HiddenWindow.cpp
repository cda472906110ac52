/*
 * Registers the window class when it is needed and makes one unseen window from the spec, either
 * message-only or a popup of no size.
 */
#include "platform/gui/win32/HiddenWindow.h"

HWND CreateHiddenWindow(const HiddenWindowSpec& spec) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = spec.procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = spec.className;
    // For a second window of the same class the registration fails with this error, which counts
    // as success.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    const HWND window =
        spec.messageOnly
            ? CreateWindowExW(0, spec.className, spec.title, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, nullptr)
            : CreateWindowExW(WS_EX_TOOLWINDOW, spec.className, spec.title, WS_POPUP, 0, 0, 0, 0,
                              nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window)
        return nullptr;
    // Set after creation, so the procedure sees WM_NCCREATE and WM_CREATE while GWLP_USERDATA is
    // still 0.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(spec.data));
    if (spec.allowedMessage != 0)
        ChangeWindowMessageFilterEx(window, spec.allowedMessage, MSGFLT_ALLOW, nullptr);
    return window;
}
