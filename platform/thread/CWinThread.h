#pragma once

#include "platform/core/WinDef.h"
#include "platform/thread/MessageMap.h"
#include "platform/thread/Messages.h"

#include <memory>

class ThreadState;

// A thread with a message queue and loop of its own. Messages posted to m_nThreadID reach
// the handlers of the class's message map, one at a time, in posting order.
class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Starts the thread at once on the default stack; it calls InitInstance and, when that
    // returns TRUE, Run. No other flags or stack size are offered: they give FALSE, as does a
    // system that cannot start a thread.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                      void* lpSecurityAttrs = nullptr);

    virtual BOOL InitInstance();
    // The message loop. Returns ExitInstance's result when WM_QUIT arrives; returns at once,
    // without ExitInstance, when the thread is stopped.
    virtual int Run();
    // Called while the queue is empty, with a count that rises while it returns TRUE.
    virtual BOOL OnIdle(LONG lCount);
    // The exit code carried by WM_QUIT.
    virtual int ExitInstance();

    // Destroys an auto-delete object. On a thread that is still running, called from another
    // thread, it stops the thread instead and returns at once without waiting for it: the
    // thread then deletes the object itself once it is back from its work. The caller must
    // not touch the object afterwards either way.
    virtual void Delete();

    HANDLE m_hThread;
    DWORD m_nThreadID;
    BOOL m_bAutoDelete;

protected:
    MSG m_msgCur; // the message being handled

private:
    static void ThreadMain(CWinThread* pThread, std::shared_ptr<ThreadState> state);

    std::shared_ptr<ThreadState> m_pState;
};
