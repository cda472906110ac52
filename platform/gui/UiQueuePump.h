#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Feeds the user-interface thread's window queue into the system's event loop, and so into
// every loop nested in it (modal runs, menus, message boxes, the caption animation): each
// posted message and each timer set wakes the loop, which dispatches the queue, and a single
// tick of the system's waits for the next due timer. One per process, on the user-interface
// thread.
class UiQueuePump {
public:
    UiQueuePump();
    ~UiQueuePump();
    UiQueuePump(const UiQueuePump&) = delete;
    UiQueuePump& operator=(const UiQueuePump&) = delete;

    // Each system's side of the pump (UiQueuePump.cpp in linux/ and win32/): Wake, from any
    // thread, has the loop call `dispatch` on the user-interface thread, as a tick does once its
    // wait is over.
    class Loop {
    public:
        virtual ~Loop() = default;
        virtual void Wake() = 0;
        // One tick after `wait`, in place of any earlier one; none for nullopt.
        virtual void SetTick(std::optional<std::chrono::milliseconds> wait) = 0;
    };
    // Null when the system cannot give one.
    static std::unique_ptr<Loop> MakeLoop(std::function<void()> dispatch);

private:
    struct WakeTarget;

    void Dispatch();

    std::shared_ptr<WakeTarget> m_wake;
};
