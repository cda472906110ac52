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

// A modal box with an exclamation mark and OK, owned by the process's hidden window so that it
// gets no taskbar button; handles the thread's messages meanwhile.
void ShowExclamationBox(const std::wstring& text, const std::wstring& caption);
// The thread's box of that caption and text, if one shows, comes to the top.
void RaiseExclamationBox(const std::wstring& text, const std::wstring& caption);

} // namespace SessionApi
