#pragma once

#include "platform/core/WinDef.h"

// A queued message: for a window (hwnd set) or for a thread (hwnd NULL).
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012; // wParam: the thread's exit code
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113; // wParam: the timer's id

// Both queue the message and return at once. FALSE when the thread or window is gone, when
// memory for the queue's entry ran out, and on a thread that has been stopped: a stopped
// thread posts nothing.
BOOL PostThreadMessage(DWORD idThread, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The number of the message named `name`: the same for every caller in the process, from
// 0xC000 up; 0 for a null or empty name. User-interface thread only.
UINT RegisterWindowMessage(const char* name);
