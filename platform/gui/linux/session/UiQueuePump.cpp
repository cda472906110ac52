#include "platform/gui/UiQueuePump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace {

// Qt's event loop as the pump's: wakes are posted events, the tick a single-shot timer.
class QtLoop : public QObject, public UiQueuePump::Loop {
public:
    explicit QtLoop(std::function<void()> dispatch) : m_dispatch(std::move(dispatch)) {
        m_tick.setSingleShot(true);
        m_tick.setTimerType(Qt::PreciseTimer);
        connect(&m_tick, &QTimer::timeout, this, [this] { m_dispatch(); });
    }

    // A plain event, built, handed over and deleted inside Qt, and never looked at here: Qt's
    // own locks are invisible to ThreadSanitizer, which would take anything our code wrote on
    // a worker and touched on this thread after such a hand-over for a race (a queued call
    // would be one).
    void Wake() override { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

    void SetTick(std::optional<std::chrono::milliseconds> wait) override {
        if (wait)
            m_tick.start(static_cast<int>(wait->count()));
        else
            m_tick.stop();
    }

protected:
    // Only wakes are posted here.
    void customEvent(QEvent*) override { m_dispatch(); }

private:
    std::function<void()> m_dispatch;
    QTimer m_tick;
};

} // namespace

std::unique_ptr<UiQueuePump::Loop> UiQueuePump::MakeLoop(std::function<void()> dispatch) {
    return std::make_unique<QtLoop>(std::move(dispatch));
}
