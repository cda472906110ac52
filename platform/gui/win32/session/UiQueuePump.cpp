/*
 * Backs the pump's loop with a hidden message-only window, through which wakes and timer ticks
 * come back as calls to the given dispatch.
 */
#include "platform/gui/UiQueuePump.h"

#include "platform/gui/win32/session/SessionApi.h"

namespace {

// A hidden window's messages as the pump's: wakes are posted messages, the tick its timer.
class WindowLoop : public UiQueuePump::Loop {
public:
    explicit WindowLoop(std::function<void()> dispatch) : m_dispatch(std::move(dispatch)) {}
    ~WindowLoop() override {
        if (m_window)
            SessionApi::DestroyPumpWindow(m_window);
    }
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    bool Open() {
        m_window = SessionApi::CreatePumpWindow(&m_dispatch);
        return m_window != nullptr;
    }
    void Wake() override { SessionApi::WakePumpWindow(m_window); }
    void SetTick(std::optional<std::chrono::milliseconds> wait) override {
        // No wait becomes -1, for which the timer never fires; a wait of 0 still asks for a tick.
        SessionApi::SetPumpTick(m_window, wait ? wait->count() : -1);
    }

private:
    std::function<void()> m_dispatch; // the window keeps its address
    void* m_window = nullptr;
};

} // namespace

std::unique_ptr<UiQueuePump::Loop> UiQueuePump::MakeLoop(std::function<void()> dispatch) {
    // On the heap before Open, so the callback's address stays valid when ownership moves to the
    // caller.
    auto loop = std::make_unique<WindowLoop>(std::move(dispatch));
    return loop->Open() ? std::move(loop) : nullptr;
}
