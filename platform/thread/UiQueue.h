#pragma once

#include "platform/core/WinDef.h"
#include "platform/thread/Messages.h"

#include <chrono>
#include <functional>
#include <optional>

// The user-interface thread's queue for windows. Posted messages and timer ticks are handed
// to each window's receiver on the thread that dispatches the queue. A window's posted
// messages always come before its timer ticks: every tick waits until the messages posted
// before it have been delivered.
namespace UiQueue {

using Clock = std::chrono::steady_clock;
using Receiver = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

// A new handle whose messages and ticks go to `receiver`.
HWND RegisterWindow(Receiver receiver);
// The handle takes no more messages; its queued messages and its timers are dropped.
void UnregisterWindow(HWND hWnd);

// Lets an event loop drive the queue: `wake` is called, on the posting thread, whenever a
// message is posted or a timer is set, and the loop then runs DispatchPostedMessages on the
// user-interface thread.
void SetWakeCallback(std::function<void()> wake);

// Whether a message `message` posted to `hWnd` waits to be delivered. Any thread.
bool HasPostedMessage(HWND hWnd, UINT message);

// Delivers the messages posted so far, in posting order, then the ticks that are due. Returns
// when it should run again for the next tick, if a timer is set.
std::optional<Clock::time_point> DispatchPostedMessages();

} // namespace UiQueue

// A timer of the window: WM_TIMER with wParam `nIDEvent` every `uElapse` milliseconds, counted
// from each tick's delivery. Setting a timer that exists restarts it. 0 when the window is
// gone or memory ran out.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse);
BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent);
