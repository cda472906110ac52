/*
 * Runs real CWinThread objects whose hooks and handlers write what they do into a Journal, so that
 * the order of events can be compared afterwards. A thread object destroys itself when its thread
 * ends, so the journal lives outside it, and a test that lets its thread finish waits for
 * "deleted" before it reads the whole record. WM_BLOCK holds a thread inside a handler until the
 * test fulfils the journal's promise, which gives the test a known moment to post messages or call
 * Delete.
 */
#include "platform/thread/CWinThread.h"

#include "tests/support/seams/MemoryFault.h"
#include "tests/support/seams/ThreadStartFault.h"
#include "platform/thread/UiQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr UINT WM_RECORD = WM_APP + 1; // records its wParam
constexpr UINT WM_BLOCK = WM_APP + 2;  // waits for the test's release, then tries to post

// What a test thread did, in order. Outlives the thread object.
class Journal {
public:
    // Notifies under the lock: the test may destroy the journal as soon as it sees the event.
    void Add(const std::string& event) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
        m_changed.notify_all();
    }
    // Generous: the machine may be loaded.
    bool WaitFor(const std::string& event, int times = 1) {
        std::unique_lock lock(m_mutex);
        // The predicate counts what is already recorded, so an event that came before the call is
        // not missed. After 30 seconds without it the result is false.
        return m_changed.wait_for(lock, 30s, [&] {
            return std::count(m_events.begin(), m_events.end(), event) >= times;
        });
    }
    // Returns a copy made under the lock, so the caller can compare it without holding the mutex.
    std::vector<std::string> Events() {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

    std::promise<void> release;
    // Initialised from release, so it must stay declared after it. Once the value is set, every
    // later wait returns at once.
    std::shared_future<void> released = release.get_future().share();
    // No lock guards this, so a test that uses it sets it before the thread starts.
    HWND hReportWnd = nullptr;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

class CJournalThread : public CWinThread {
public:
    explicit CJournalThread(Journal& journal, BOOL bInit = TRUE)
        : m_journal(journal), m_bInit(bInit) {}
    // Recorded before the base class's destructor runs: "deleted" means that destruction has
    // begun, not that the system thread has ended.
    ~CJournalThread() override { m_journal.Add("deleted"); }

    BOOL InitInstance() override {
        m_journal.Add("init");
        return m_bInit;
    }
    int ExitInstance() override {
        // The code comes from the base class: 7 after a WM_QUIT with wParam 7, and 0 when
        // InitInstance returned FALSE.
        int nCode = CWinThread::ExitInstance();
        m_journal.Add("exit " + std::to_string(nCode));
        return nCode;
    }

protected:
    void OnRecord(WPARAM wParam, LPARAM) { m_journal.Add("record " + std::to_string(wParam)); }
    void OnBlock(WPARAM, LPARAM) {
        m_journal.Add("blocked");
        m_journal.released.wait();
        // Both posts are made before either result is looked at, so "posts refused" means that
        // neither the thread's own queue nor the window took one.
        BOOL bToThread = PostThreadMessage(m_nThreadID, WM_RECORD, 1, 0);
        BOOL bToWindow = PostMessage(m_journal.hReportWnd, WM_RECORD, 1, 0);
        m_journal.Add(bToThread || bToWindow ? "posted" : "posts refused");
    }

    Journal& m_journal;
    const BOOL m_bInit;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CJournalThread, CWinThread)
ON_THREAD_MESSAGE(WM_RECORD, OnRecord)
ON_THREAD_MESSAGE(WM_BLOCK, OnBlock)
END_MESSAGE_MAP()

TEST(CWinThread, RunsPostedMessagesInOrderUntilQuitThenDeletesItself) {
    Journal journal;
    auto* thread = new CJournalThread(journal);
    ASSERT_TRUE(thread->CreateThread(0, 0, nullptr));
    // Copied while the object surely exists; the id is used again below, after the thread has
    // deleted its object.
    const DWORD id = thread->m_nThreadID;
    EXPECT_NE(id, 0u);
    EXPECT_NE(thread->m_hThread, nullptr);

    std::vector<std::string> expected{"init"};
    for (WPARAM i = 0; i < 200; ++i) {
        EXPECT_TRUE(PostThreadMessage(id, WM_RECORD, i, 0));
        expected.push_back("record " + std::to_string(i));
    }
    // Queued behind the 200 records, so all of them run first; its wParam becomes the exit code.
    EXPECT_TRUE(PostThreadMessage(id, WM_QUIT, 7, 0));
    ASSERT_TRUE(journal.WaitFor("deleted"));
    expected.insert(expected.end(), {"exit 7", "deleted"});
    EXPECT_EQ(journal.Events(), expected);
    EXPECT_FALSE(PostThreadMessage(id, WM_RECORD, 0, 0));
}

// A post for which the thread's queue has no room is refused; the queue goes on as before.
// The queue takes memory only as it grows, so the posts go on until one needs some; the thread
// waits inside a message meanwhile, so that nothing but the posts allocates.
TEST(CWinThread, APostThatRunsOutOfMemoryReturnsFalse) {
    Journal journal;
    auto* thread = new CJournalThread(journal);
    ASSERT_TRUE(thread->CreateThread(0, 0, nullptr));
    const DWORD id = thread->m_nThreadID;
    ASSERT_TRUE(PostThreadMessage(id, WM_BLOCK, 0, 0));
    ASSERT_TRUE(journal.WaitFor("blocked"));
    std::vector<std::string> records;
    bool refused = false;
    // Starts at 100 to keep these records distinct from 1 and 3, which are posted later. The bound
    // stops the loop after 1000 posts if none needs memory.
    for (WPARAM i = 100; !refused && i < 1100; ++i) {
        // Armed afresh for each post: if the failure is still pending afterwards, the post
        // allocated nothing and must have succeeded.
        MemoryFault::FailNthAllocation(1);
        const BOOL posted = PostThreadMessage(id, WM_RECORD, i, 0);
        const bool allocationFailed = !MemoryFault::NthAllocationPending();
        // Disarmed before the test builds its own strings, whose allocations would otherwise take
        // the failure.
        MemoryFault::Disarm();
        EXPECT_EQ(posted, !allocationFailed) << i;
        refused = !posted;
        if (posted)
            records.push_back("record " + std::to_string(i));
    }
    ASSERT_TRUE(refused);
    EXPECT_TRUE(PostThreadMessage(id, WM_RECORD, 3, 0));
    journal.release.set_value();
    // OnBlock posts record 1 before it records "posted", so waiting here puts the WM_QUIT behind
    // that message. Record 3 was queued before the release and so runs ahead of record 1.
    ASSERT_TRUE(journal.WaitFor("posted"));
    EXPECT_TRUE(PostThreadMessage(id, WM_QUIT, 0, 0));
    ASSERT_TRUE(journal.WaitFor("deleted"));
    std::vector<std::string> expected{"init", "blocked", "posted"};
    expected.insert(expected.end(), records.begin(), records.end());
    expected.insert(expected.end(), {"record 3", "record 1", "exit 0", "deleted"});
    EXPECT_EQ(journal.Events(), expected);
}

TEST(CWinThread, EndsWithoutItsLoopWhenInitInstanceFails) {
    Journal journal;
    auto* thread = new CJournalThread(journal, FALSE);
    ASSERT_TRUE(thread->CreateThread());
    ASSERT_TRUE(journal.WaitFor("deleted"));
    // ExitInstance still runs after a failed InitInstance, hence the "exit 0".
    EXPECT_EQ(journal.Events(), (std::vector<std::string>{"init", "exit 0", "deleted"}));
}

TEST(CWinThread, AThreadThatCannotStartLeavesAnObjectThatDeleteDestroys) {
    Journal journal;
    auto* thread = new CJournalThread(journal);
    EXPECT_FALSE(thread->CreateThread(0x4 /* suspended: not offered */));
    ThreadStartFault::Arm();
    // The first start is refused for its flag, this one fails at the thread itself. Neither
    // destroys the object, so the caller still has to.
    EXPECT_FALSE(thread->CreateThread());
    ThreadStartFault::Disarm();
    EXPECT_EQ(thread->m_hThread, nullptr);
    EXPECT_EQ(thread->m_nThreadID, 0u);
    // No thread is running, so the object is destroyed within this call and the journal can be
    // read without waiting.
    thread->Delete();
    EXPECT_EQ(journal.Events(), std::vector<std::string>{"deleted"});
}

class CIdleThread : public CJournalThread {
public:
    using CJournalThread::CJournalThread;
    // Asks for another call after count 0 and for none after count 1, so an idle spell leaves
    // "idle 0" and "idle 1".
    BOOL OnIdle(LONG lCount) override {
        m_journal.Add("idle " + std::to_string(lCount));
        return lCount < 1;
    }
};

TEST(CWinThread, CallsOnIdleWhileTheQueueIsEmptyAndItAsksForMore) {
    Journal journal;
    auto* thread = new CIdleThread(journal);
    ASSERT_TRUE(thread->CreateThread());
    // By "idle 1" the thread has finished its idle calls, so the record posted next cannot land
    // between them.
    ASSERT_TRUE(journal.WaitFor("idle 1"));
    PostThreadMessage(thread->m_nThreadID, WM_RECORD, 3, 0);
    // The first "idle 1" is already in the journal, so the wait is for two. The message made the
    // count start again at 0.
    ASSERT_TRUE(journal.WaitFor("idle 1", 2));
    PostThreadMessage(thread->m_nThreadID, WM_QUIT, 0, 0);
    ASSERT_TRUE(journal.WaitFor("deleted"));
    EXPECT_EQ(journal.Events(),
              (std::vector<std::string>{"init", "idle 0", "idle 1", "record 3", "idle 0", "idle 1",
                                        "exit 0", "deleted"}));
}

// The stop never waits for the thread: Delete returns while the thread is still blocked in
// a handler. Once released, the thread runs nothing more, posts nothing, and deletes itself.
TEST(CWinThread, DeleteStopsABlockedThreadWithoutWaitingForIt) {
    Journal journal;
    std::vector<UINT> windowMessages;
    journal.hReportWnd = UiQueue::RegisterWindow(
        [&](UINT message, WPARAM, LPARAM) { windowMessages.push_back(message); });
    auto* thread = new CJournalThread(journal);
    ASSERT_TRUE(thread->CreateThread());
    // Taken before Delete, after which the thread may destroy the object at any time.
    const DWORD id = thread->m_nThreadID;
    PostThreadMessage(id, WM_BLOCK, 0, 0);
    PostThreadMessage(id, WM_RECORD, 1, 0);
    ASSERT_TRUE(journal.WaitFor("blocked"));

    thread->Delete();
    EXPECT_FALSE(PostThreadMessage(id, WM_RECORD, 2, 0));
    journal.release.set_value();
    ASSERT_TRUE(journal.WaitFor("deleted"));
    // Neither "record 1" nor an "exit" entry appears: the message queued behind the blocking one
    // is dropped, and ExitInstance is not called.
    EXPECT_EQ(journal.Events(),
              (std::vector<std::string>{"init", "blocked", "posts refused", "deleted"}));
    // Dispatched before the check, so that a message the handler had managed to post would show up
    // in the list.
    UiQueue::DispatchPostedMessages();
    EXPECT_TRUE(windowMessages.empty());
    UiQueue::UnregisterWindow(journal.hReportWnd);
}

// The promise is never fulfilled, so the thread stays in OnBlock. Exit code 0 is reached only if
// neither Delete nor std::exit waits for it.
TEST(CWinThreadDeathTest, TheProcessEndsWhileAStoppedThreadStaysBlocked) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto* journal = new Journal; // the blocked thread keeps using it until the end
            auto* thread = new CJournalThread(*journal);
            thread->CreateThread();
            PostThreadMessage(thread->m_nThreadID, WM_BLOCK, 0, 0);
            journal->WaitFor("blocked");
            thread->Delete();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
