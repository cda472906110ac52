#pragma once

#include "platform/core/ThreadStop.h"
#include "platform/core/WinDef.h"
#include "platform/thread/Messages.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

// What a thread started by the layer shares with its CWinThread object: its id, its message
// queue and its stop. Held jointly by the object and the running thread, so it outlives
// whichever of them lets go last.
class ThreadState {
public:
    // A state with a new thread id, registered so that PostThreadMessage finds it.
    static std::shared_ptr<ThreadState> Create();
    static std::shared_ptr<ThreadState> Find(DWORD id);
    // The state of the calling thread; NULL on a thread the layer did not start.
    static ThreadState* Current();

    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;

    DWORD Id() const { return m_id; }
    // Run first thing on the new thread: binds the stop flag and makes this state current.
    void BindToThisThread();

    // FALSE when the thread takes no more messages, or memory ran out.
    BOOL Post(const MSG& msg);
    // Waits for the next message; false once the thread is stopped.
    bool Get(MSG& msg);
    // A message waits, or the thread is stopped: either way there is something to do.
    bool HasWork();

    // From any thread: the thread runs no further step of its work once it looks at the flag,
    // its blocking layer calls give up, and it posts nothing from now on.
    void Stop();
    bool StopRequested() const;
    // The id takes no more messages.
    void Unregister();

    // Runs `post` unless the calling thread has been stopped. A stop raised meanwhile waits
    // for the post to finish, so once Stop returns the stopped thread has posted its last.
    template <class Post> static BOOL PostFromThisThread(Post post) {
        ThreadState* self = Current();
        if (!self)
            return post();
        std::lock_guard gate(self->m_postGate);
        return self->StopRequested() ? FALSE : post();
    }

private:
    explicit ThreadState(DWORD id);

    const DWORD m_id;
    const ThreadStop::Flag m_stop;
    std::mutex m_postGate;
    std::mutex m_queueMutex;
    std::condition_variable m_queueReady;
    std::deque<MSG> m_messages;
    bool m_closed = false;
};
