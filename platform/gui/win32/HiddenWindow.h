#pragma once

#include "platform/core/win32/WindowsApi.h"

// A window of the program's own, never shown, on the calling thread.
struct HiddenWindowSpec {
    const wchar_t* className; // registered with `procedure` at the first window of the class
    WNDPROC procedure;
    // Message-only, it hears only what is posted or sent to it; else a zero-size tool popup,
    // without a taskbar button, that hears broadcasts too (the end of the session,
    // "TaskbarCreated") and that FindWindowW finds by its title.
    bool messageOnly = false;
    const wchar_t* title = L"";
    void* data = nullptr; // kept in GWLP_USERDATA once the window is made
    // Let through the message filter, so that a copy run as administrator still gets it from
    // processes that run with less; none for 0.
    UINT allowedMessage = 0;
};

// Null when the system cannot make it.
HWND CreateHiddenWindow(const HiddenWindowSpec& spec);
