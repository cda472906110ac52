#include "platform/gui/linux/session/UiQueuePump.h"

#include "platform/thread/UiQueue.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <chrono>
#include <mutex>

// Workers wake the pump from their own threads, possibly while it is being destroyed; the
// lock makes the destruction wait for a wake in progress.
struct UiQueuePump::WakeTarget {
    std::mutex mutex;
    UiQueuePump* pump;
};

namespace {

// A plain event, built, handed over and deleted inside Qt, and never looked at here: Qt's own
// locks are invisible to ThreadSanitizer, which would take anything our code wrote on a worker
// and touched on this thread after such a hand-over for a race (a queued call would be one).
void Wake(QObject* pump) {
    QCoreApplication::postEvent(pump, new QEvent(QEvent::User));
}

} // namespace

UiQueuePump::UiQueuePump() : m_wake(std::make_shared<WakeTarget>()) {
    m_wake->pump = this;
    m_nextTick.setSingleShot(true);
    m_nextTick.setTimerType(Qt::PreciseTimer);
    connect(&m_nextTick, &QTimer::timeout, this, &UiQueuePump::Dispatch);
    UiQueue::SetWakeCallback([wake = m_wake] {
        std::lock_guard lock(wake->mutex);
        if (wake->pump)
            Wake(wake->pump);
    });
    // Whatever was posted before the pump existed.
    Wake(this);
}

UiQueuePump::~UiQueuePump() {
    {
        std::lock_guard lock(m_wake->mutex);
        m_wake->pump = nullptr;
    }
    UiQueue::SetWakeCallback(nullptr);
}

// Only wakes are posted to the pump.
void UiQueuePump::customEvent(QEvent*) {
    Dispatch();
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
