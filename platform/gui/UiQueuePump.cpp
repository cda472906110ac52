#include "platform/gui/UiQueuePump.h"

#include "platform/thread/UiQueue.h"

#include <algorithm>
#include <mutex>

// Workers wake the pump from their own threads, possibly while it is being destroyed; the
// lock makes the destruction wait for a wake in progress.
struct UiQueuePump::WakeTarget {
    std::mutex mutex;
    std::unique_ptr<Loop> loop;
};

UiQueuePump::UiQueuePump() : m_wake(std::make_shared<WakeTarget>()) {
    m_wake->loop = MakeLoop([this] { Dispatch(); });
    UiQueue::SetWakeCallback([wake = m_wake] {
        std::lock_guard lock(wake->mutex);
        if (wake->loop)
            wake->loop->Wake();
    });
    // Whatever was posted before the pump existed.
    if (m_wake->loop)
        m_wake->loop->Wake();
}

UiQueuePump::~UiQueuePump() {
    UiQueue::SetWakeCallback(nullptr);
    std::unique_ptr<Loop> loop;
    std::lock_guard lock(m_wake->mutex);
    loop = std::move(m_wake->loop);
}

void UiQueuePump::Dispatch() {
    using std::chrono::milliseconds;
    const std::optional<UiQueue::Clock::time_point> next = UiQueue::DispatchPostedMessages();
    std::optional<milliseconds> wait;
    // The systems' timers count in int or unsigned milliseconds: a day is far enough.
    if (next)
        wait = std::clamp(std::chrono::ceil<milliseconds>(*next - UiQueue::Clock::now()),
                          milliseconds(0), milliseconds(std::chrono::hours(24)));
    std::lock_guard lock(m_wake->mutex);
    if (m_wake->loop)
        m_wake->loop->SetTick(wait);
}
