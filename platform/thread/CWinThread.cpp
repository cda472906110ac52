/*
 * Runs an object's message loop on a detached thread. CreateThread makes the ThreadState and
 * passes it to ThreadMain, which calls InitInstance, then Run or ExitInstance, and ends in Delete.
 * Object and thread each hold the state.
 */
#include "platform/thread/CWinThread.h"

#include "platform/thread/ThreadStart.h"
#include "platform/thread/ThreadState.h"

#include <new>
#include <system_error>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_hThread(nullptr), m_nThreadID(0), m_bAutoDelete(TRUE), m_msgCur{nullptr, 0, 0, 0} {}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, void*) {
    // m_pState stays set after a successful start, so a second call fails.
    if (dwCreateFlags != 0 || nStackSize != 0 || m_pState)
        return FALSE;
    try {
        std::shared_ptr<ThreadState> state = ThreadState::Create();
        // The members are set before the start, since the new thread may use or even delete this
        // object before StartDetachedThread returns.
        m_pState = state;
        m_nThreadID = state->Id();
        m_hThread = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(state->Id()));
        // Never joined: a stop must not wait for a thread that hangs in the network.
        StartDetachedThread(
            [this, state = std::move(state)]() mutable { ThreadMain(this, std::move(state)); });
        return TRUE;
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    if (m_pState)
        m_pState->Unregister();
    m_pState.reset();
    m_nThreadID = 0;
    m_hThread = nullptr;
    return FALSE;
}

void CWinThread::ThreadMain(CWinThread* pThread, std::shared_ptr<ThreadState> state) {
    state->BindToThisThread();
    // A stop that came before this point skips InitInstance and ExitInstance alike.
    if (!state->StopRequested()) {
        if (pThread->InitInstance())
            pThread->Run();
        else
            pThread->ExitInstance();
    }
    state->Unregister();
    pThread->Delete();
}

BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::Run() {
    for (;;) {
        // The idle count starts again at 0 after each message.
        for (LONG lIdleCount = 0; !m_pState->HasWork() && OnIdle(lIdleCount); ++lIdleCount) {
        }
        if (!m_pState->Get(m_msgCur))
            return 0;
        if (m_msgCur.message == WM_QUIT)
            return ExitInstance();
        DispatchToMessageMap(m_msgCur.message, m_msgCur.wParam, m_msgCur.lParam, nullptr);
    }
}

BOOL CWinThread::OnIdle(LONG) {
    return FALSE;
}

int CWinThread::ExitInstance() {
    return static_cast<int>(m_msgCur.wParam);
}

void CWinThread::Delete() {
    if (!m_bAutoDelete)
        return;
    // A copy, since the thread may delete this object as soon as it sees the stop.
    std::shared_ptr<ThreadState> state = m_pState;
    // Without a started thread the state is null, and on the object's own thread it is the current
    // one: both go on to the delete.
    if (state && ThreadState::Current() != state.get()) {
        state->Stop();
        return;
    }
    delete this;
}
