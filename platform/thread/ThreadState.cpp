/*
 * Gives threads a message queue and a stop flag, and finds them by id through one process-wide
 * registry. PostThreadMessage looks up the target's state and appends to its queue; the receiver
 * sleeps in Get until a message or the stop arrives. A post holds the calling thread's own gate
 * while it takes the registry lock and then the target's queue lock, one after the other. Stop
 * takes the same three locks in that order but releases each before the next.
 */
#include "platform/thread/ThreadState.h"

#include <atomic>
#include <map>
#include <new>

namespace {

thread_local ThreadState* t_current = nullptr;

struct Registry {
    std::mutex mutex;
    // Weak entries, so the registry keeps no state alive; Find yields null once the last holder
    // has let go, even if the id is still listed.
    std::map<DWORD, std::weak_ptr<ThreadState>> threads;
    DWORD lastId = 0;
};

// Never destroyed: a detached thread may still post while the process exits.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

ThreadState::ThreadState(DWORD id) : m_id(id), m_stop(std::make_shared<std::atomic<bool>>(false)) {}

std::shared_ptr<ThreadState> ThreadState::Create() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // The counter is raised first, so the first id is 1.
    std::shared_ptr<ThreadState> state(new ThreadState(++registry.lastId));
    registry.threads.emplace(state->m_id, state);
    return state;
}

std::shared_ptr<ThreadState> ThreadState::Find(DWORD id) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.threads.find(id);
    return found == registry.threads.end() ? nullptr : found->second.lock();
}

ThreadState* ThreadState::Current() {
    return t_current;
}

void ThreadState::BindToThisThread() {
    ThreadStop::BindToThisThread(m_stop);
    t_current = this;
}

BOOL ThreadState::Post(const MSG& msg) {
    {
        std::lock_guard lock(m_queueMutex);
        if (m_closed)
            return FALSE;
        try {
            m_messages.push_back(msg);
        } catch (const std::bad_alloc&) {
            return FALSE; // no room in the queue: the message is not posted
        }
    }
    m_queueReady.notify_one();
    return TRUE;
}

bool ThreadState::Get(MSG& msg) {
    std::unique_lock lock(m_queueMutex);
    // The condition is tested before sleeping too, so a message posted before the wait began is
    // not missed.
    m_queueReady.wait(lock, [this] { return m_closed || !m_messages.empty(); });
    if (m_closed)
        return false;
    msg = m_messages.front();
    m_messages.pop_front();
    return true;
}

bool ThreadState::HasWork() {
    std::lock_guard lock(m_queueMutex);
    return m_closed || !m_messages.empty();
}

void ThreadState::Stop() {
    {
        // Waits out a post this state's thread has under way; any post it begins later sees the
        // flag and returns FALSE.
        std::lock_guard gate(m_postGate);
        m_stop->store(true, std::memory_order_release);
    }
    Unregister();
    {
        std::lock_guard lock(m_queueMutex);
        // Turns away a poster that found the state before it was unregistered.
        m_closed = true;
        m_messages.clear();
    }
    m_queueReady.notify_all();
}

bool ThreadState::StopRequested() const {
    return m_stop->load(std::memory_order_acquire);
}

void ThreadState::Unregister() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.threads.erase(m_id);
}

BOOL PostThreadMessage(DWORD idThread, UINT message, WPARAM wParam, LPARAM lParam) {
    return ThreadState::PostFromThisThread([&] {
        std::shared_ptr<ThreadState> target = ThreadState::Find(idThread);
        return target ? target->Post({nullptr, message, wParam, lParam}) : FALSE;
    });
}
