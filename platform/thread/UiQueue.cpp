/*
 * Holds the windows, posted messages and timers of one process-wide queue under a single mutex.
 * PostMessage and SetTimer change it from the calling thread and then call the wake callback;
 * DispatchPostedMessages delivers the queued messages first and the due ticks after them. Ticks
 * are never stored as messages: they are made from the timer map at the moment of delivery.
 * Receivers and the wake callback run with the mutex released, so they may call back into these
 * functions.
 */
#include "platform/thread/UiQueue.h"

#include "platform/thread/ThreadState.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace {

using UiQueue::Clock;
using WakeCallback = std::shared_ptr<const std::function<void()>>;

// `due` is the earliest moment of the next tick; it moves forward by `interval` each time a tick
// is taken.
struct Timer {
    Clock::duration interval;
    Clock::time_point due;
};

struct Queue {
    std::mutex mutex;
    std::map<HWND, std::shared_ptr<const UiQueue::Receiver>> windows;
    std::deque<MSG> messages;
    std::map<std::pair<HWND, UINT_PTR>, Timer> timers;
    // Shared, so a poster can copy it under the lock and still call it after another thread has
    // replaced it.
    WakeCallback wake;
    std::uintptr_t lastHandle = 0;
};

// Never destroyed: a detached worker may still post while the process exits.
Queue& TheQueue() {
    static Queue* queue = new Queue;
    return *queue;
}

void Deliver(Queue& queue, const MSG& msg) {
    std::shared_ptr<const UiQueue::Receiver> receiver;
    {
        std::lock_guard lock(queue.mutex);
        auto found = queue.windows.find(msg.hwnd);
        if (found == queue.windows.end())
            return;
        // This copy keeps the receiver alive through the call, even if the window is unregistered
        // meanwhile, by the receiver itself for instance. A message whose window is already gone
        // was dropped above.
        receiver = found->second;
    }
    (*receiver)(msg.message, msg.wParam, msg.lParam);
}

std::optional<MSG> PopMessage(Queue& queue) {
    std::lock_guard lock(queue.mutex);
    if (queue.messages.empty())
        return std::nullopt;
    MSG msg = queue.messages.front();
    queue.messages.pop_front();
    return msg;
}

auto EarliestTimer(Queue& queue) {
    return std::min_element(
        queue.timers.begin(), queue.timers.end(),
        [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
}

// Delivers each message that was queued when the run started; handlers of a nested event loop
// take from the same queue, so the order holds there too.
void DeliverQueuedMessages(Queue& queue) {
    std::size_t count;
    {
        std::lock_guard lock(queue.mutex);
        // Fixing the count bounds the run when handlers keep posting: with three messages queued
        // and the first handler posting a fourth, this run delivers three and leaves the fourth.
        count = queue.messages.size();
    }
    for (; count > 0; --count) {
        std::optional<MSG> msg = PopMessage(queue);
        // A nested loop in a handler may have emptied the queue before the count ran out.
        if (!msg)
            return;
        Deliver(queue, *msg);
    }
}

// Each timer due when the ticks start ticks once; a message posted meanwhile ends the ticks so
// that it is delivered first. Returns when to run again.
std::optional<Clock::time_point> DeliverDueTicks(Queue& queue) {
    // Due times are compared with this fixed moment, so timers that fall due while receivers run
    // wait for the next run.
    const Clock::time_point start = Clock::now();
    for (;;) {
        MSG tick;
        {
            std::lock_guard lock(queue.mutex);
            // Looked at again before each tick, since the previous receiver may have posted. The
            // returned time has already passed, which tells the loop to run again at once.
            if (!queue.messages.empty())
                return start;
            auto next = EarliestTimer(queue);
            if (next == queue.timers.end())
                return std::nullopt;
            if (next->second.due > start)
                return next->second.due;
            // Counted from now, not from the missed due time, so late ticks do not pile up: a 100
            // ms timer due at 200 but taken at 350 is next due at 450. It is set before delivery
            // so that a receiver which restarts or kills its timer has the last word.
            next->second.due = Clock::now() + next->second.interval;
            // Copied out under the lock, because the map entry may be gone once the lock is
            // released.
            tick = {next->first.first, WM_TIMER, next->first.second, 0};
        }
        Deliver(queue, tick);
    }
}

} // namespace

HWND UiQueue::RegisterWindow(Receiver receiver) {
    Queue& queue = TheQueue();
    auto shared = std::make_shared<const Receiver>(std::move(receiver));
    std::lock_guard lock(queue.mutex);
    // Handles are plain counter values from 1 up, so a null handle is never registered, and a new
    // window does not inherit the handle of an unregistered one.
    HWND hWnd = reinterpret_cast<HWND>(++queue.lastHandle);
    queue.windows.emplace(hWnd, std::move(shared));
    return hWnd;
}

void UiQueue::UnregisterWindow(HWND hWnd) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.windows.erase(hWnd);
    std::erase_if(queue.messages, [hWnd](const MSG& msg) { return msg.hwnd == hWnd; });
    std::erase_if(queue.timers, [hWnd](const auto& timer) { return timer.first.first == hWnd; });
}

void UiQueue::SetWakeCallback(std::function<void()> wake) {
    Queue& queue = TheQueue();
    // An empty function becomes a null pointer, which Wake skips; passing one therefore switches
    // waking off.
    auto shared = wake ? std::make_shared<const std::function<void()>>(std::move(wake)) : nullptr;
    std::lock_guard lock(queue.mutex);
    queue.wake = std::move(shared);
}

bool UiQueue::HasPostedMessage(HWND hWnd, UINT message) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    return std::any_of(queue.messages.begin(), queue.messages.end(),
                       [&](const MSG& msg) { return msg.hwnd == hWnd && msg.message == message; });
}

std::optional<UiQueue::Clock::time_point> UiQueue::DispatchPostedMessages() {
    Queue& queue = TheQueue();
    DeliverQueuedMessages(queue);
    return DeliverDueTicks(queue);
}

namespace {

// A loop that cannot be woken for want of memory takes the message at its next round.
void Wake(const WakeCallback& wake) {
    if (!wake)
        return;
    try {
        (*wake)();
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Queue& queue = TheQueue();
    WakeCallback wake;
    // The window check and the append share one lock, so no message can enter the queue for a
    // window that UnregisterWindow has just cleared. A stopped thread never reaches this body and
    // gets FALSE.
    BOOL posted = ThreadState::PostFromThisThread([&] {
        std::lock_guard lock(queue.mutex);
        if (!queue.windows.contains(hWnd))
            return FALSE;
        try {
            queue.messages.push_back({hWnd, message, wParam, lParam});
        } catch (const std::bad_alloc&) {
            return FALSE; // no room in the queue: the message is not posted
        }
        // Only copied here; the call comes after the queue lock and the thread's post gate are
        // released, so a slow callback holds up neither other posters nor a Stop.
        wake = queue.wake;
        return TRUE;
    });
    if (posted)
        Wake(wake);
    return posted;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse) {
    Queue& queue = TheQueue();
    WakeCallback wake;
    {
        std::lock_guard lock(queue.mutex);
        if (!queue.windows.contains(hWnd))
            return 0;
        const std::chrono::milliseconds interval(uElapse);
        try {
            // The pair of window and id is the key, so setting an existing timer overwrites it: a
            // 1000 ms timer set at 0 and again at 400 is due at 1400.
            queue.timers[{hWnd, nIDEvent}] = {interval, Clock::now() + interval};
        } catch (const std::bad_alloc&) {
            return 0;
        }
        wake = queue.wake;
    }
    // The new timer may be due before the moment the loop is sleeping towards, so the loop has to
    // ask again.
    Wake(wake);
    return nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    return queue.timers.erase({hWnd, nIDEvent}) ? TRUE : FALSE;
}
