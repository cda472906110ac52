#include "platform/gui/UiQueuePump.h"

#include "platform/thread/UiQueue.h"

#include <algorithm>
#include <chrono>
#include <mutex>

// Workers wake the pump from their own threads, possibly while it is being destroyed; the
// lock makes the destruction wait for a wake in progress.
struct UiQueuePump::WakeTarget {
    std::mutex mutex;
    UiQueuePump* pump;
};

UiQueuePump::UiQueuePump() : m_wake(std::make_shared<WakeTarget>()) {
    m_wake->pump = this;
    m_nextTick.setSingleShot(true);
    m_nextTick.setTimerType(Qt::PreciseTimer);
    connect(&m_nextTick, &QTimer::timeout, this, &UiQueuePump::Dispatch);
    UiQueue::SetWakeCallback([wake = m_wake] {
        std::lock_guard lock(wake->mutex);
        if (wake->pump)
            QMetaObject::invokeMethod(wake->pump, &UiQueuePump::Dispatch, Qt::QueuedConnection);
    });
    // Whatever was posted before the pump existed.
    QMetaObject::invokeMethod(this, &UiQueuePump::Dispatch, Qt::QueuedConnection);
}

UiQueuePump::~UiQueuePump() {
    {
        std::lock_guard lock(m_wake->mutex);
        m_wake->pump = nullptr;
    }
    UiQueue::SetWakeCallback(nullptr);
}

void UiQueuePump::Dispatch() {
    const std::optional<UiQueue::Clock::time_point> next = UiQueue::DispatchPostedMessages();
    if (!next) {
        m_nextTick.stop();
        return;
    }
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(*next - UiQueue::Clock::now()).count();
    m_nextTick.start(static_cast<int>(std::clamp<decltype(wait)>(wait, 0, 24 * 3600 * 1000)));
}
