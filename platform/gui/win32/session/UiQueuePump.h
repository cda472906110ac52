#pragma once

#include <functional>
#include <memory>

// Feeds the user-interface thread's window queue into the system's message loop, and so into
// every loop nested in it (modal runs, menus, message boxes): each posted message and each
// timer set posts a wake message to a hidden window, which dispatches the queue, and the
// window's timer waits for the next due tick. One per process, on the user-interface thread.
class UiQueuePump {
public:
    UiQueuePump();
    ~UiQueuePump();
    UiQueuePump(const UiQueuePump&) = delete;
    UiQueuePump& operator=(const UiQueuePump&) = delete;

private:
    struct WakeTarget;

    void Dispatch();

    std::function<void()> m_dispatch;
    std::shared_ptr<WakeTarget> m_wake;
};
