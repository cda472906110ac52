#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

// Feeds the user-interface thread's window queue into Qt's event loop, and so into every loop
// nested in it (modal runs, menus, message boxes, the caption animation): each posted message
// and each timer set queues a call that dispatches the queue, and a single-shot timer waits for
// the next due tick. One per process, on the user-interface thread.
class UiQueuePump : public QObject {
public:
    UiQueuePump();
    ~UiQueuePump() override;
    UiQueuePump(const UiQueuePump&) = delete;
    UiQueuePump& operator=(const UiQueuePump&) = delete;

protected:
    void customEvent(QEvent* event) override;

private:
    struct WakeTarget;

    void Dispatch();

    std::shared_ptr<WakeTarget> m_wake;
    QTimer m_nextTick;
};
