#pragma once

#include <functional>
#include <string>

// The system's side of the desktop session, in standard types for the layer's session units.
namespace SessionApi {

// A hidden message-only window on the calling thread that calls `dispatch` for each wake and
// each tick of its one timer; `dispatch` must outlive it. Null when the system cannot make it.
void* CreatePumpWindow(const std::function<void()>* dispatch);
void DestroyPumpWindow(void* window);
// Any thread: posts a wake message to the window.
void WakePumpWindow(void* window);
// The window's timer fires once after `ms` milliseconds, or not at all for a negative `ms`.
void SetPumpTick(void* window, long long ms);

// A hidden top-level window on the calling thread that agrees to every end of the session the
// system asks about (WM_QUERYENDSESSION: a logoff, or Restart Manager closing the program for
// an installer) and calls `ending` when that end comes (WM_ENDSESSION). Null when the system
// cannot make it.
void* CreateSessionWindow(void (*ending)());
void DestroySessionWindow(void* window);
// After an installer has had Restart Manager close the program, the system starts it again,
// with no arguments; not after a crash or a hang, nor at a restart of the machine, where the
// start at logon does it.
void RegisterForRestart();

// A modal box with an exclamation mark and OK, owned by the process's hidden window so that it
// gets no taskbar button; handles the thread's messages meanwhile.
void ShowExclamationBox(const std::wstring& text, const std::wstring& caption);
// The thread's box of that caption and text, if one shows, comes to the top.
void RaiseExclamationBox(const std::wstring& text, const std::wstring& caption);

} // namespace SessionApi
