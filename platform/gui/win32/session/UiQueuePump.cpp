#include "platform/gui/win32/session/UiQueuePump.h"

#include "platform/gui/win32/session/SessionApi.h"
#include "platform/thread/UiQueue.h"

#include <algorithm>
#include <chrono>
#include <mutex>

// Workers wake the pump from their own threads, possibly while it is being destroyed; the
// lock makes the destruction wait for a wake in progress.
struct UiQueuePump::WakeTarget {
    std::mutex mutex;
    void* window = nullptr;
};

UiQueuePump::UiQueuePump()
    : m_dispatch([this] { Dispatch(); }), m_wake(std::make_shared<WakeTarget>()) {
    m_wake->window = SessionApi::CreatePumpWindow(&m_dispatch);
    UiQueue::SetWakeCallback([wake = m_wake] {
        std::lock_guard lock(wake->mutex);
        if (wake->window)
            SessionApi::WakePumpWindow(wake->window);
    });
    // Whatever was posted before the pump existed.
    if (m_wake->window)
        SessionApi::WakePumpWindow(m_wake->window);
}

UiQueuePump::~UiQueuePump() {
    UiQueue::SetWakeCallback(nullptr);
    void* window = nullptr;
    {
        std::lock_guard lock(m_wake->mutex);
        window = m_wake->window;
        m_wake->window = nullptr;
    }
    if (window)
        SessionApi::DestroyPumpWindow(window);
}

void UiQueuePump::Dispatch() {
    const std::optional<UiQueue::Clock::time_point> next = UiQueue::DispatchPostedMessages();
    long long wait = -1; // no tick
    if (next)
        wait = std::max<long long>(
            0, std::chrono::ceil<std::chrono::milliseconds>(*next - UiQueue::Clock::now()).count());
    std::lock_guard lock(m_wake->mutex);
    if (m_wake->window)
        SessionApi::SetPumpTick(m_wake->window, wait);
}
