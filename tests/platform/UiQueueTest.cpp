#include "tests/support/seams/UiQueueLoop.h"

#include "tests/support/seams/MemoryFault.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr UINT WM_NOTE = WM_APP + 1;

// Windows whose receivers write what they get into one log, on the dispatching thread.
class UiQueueTest : public testing::Test {
protected:
    void TearDown() override {
        for (HWND hWnd : m_windows)
            UiQueue::UnregisterWindow(hWnd);
        UiQueue::SetWakeCallback(nullptr);
    }

    HWND Window(const std::string& name, std::function<void(UINT)> also = nullptr) {
        HWND hWnd =
            UiQueue::RegisterWindow([this, name, also](UINT message, WPARAM wParam, LPARAM) {
                m_log.push_back(name + (message == WM_TIMER ? " tick " : " note ") +
                                std::to_string(wParam));
                if (also)
                    also(message);
            });
        m_windows.push_back(hWnd);
        return hWnd;
    }

    bool RunUntilLogged(std::size_t count) {
        return UiQueue::RunUntil([&] { return m_log.size() >= count; }, 30s);
    }

    std::vector<std::string> m_log;
    std::vector<HWND> m_windows;
};

TEST_F(UiQueueTest, DeliversPostedMessagesInPostingOrderToLiveWindowsOnly) {
    HWND a = Window("a");
    HWND b = Window("b");
    HWND gone = Window("gone");
    EXPECT_TRUE(PostMessage(a, WM_NOTE, 1, 0));
    EXPECT_TRUE(PostMessage(gone, WM_NOTE, 9, 0));
    std::thread([&] {
        EXPECT_TRUE(PostMessage(b, WM_NOTE, 2, 0));
        EXPECT_TRUE(PostMessage(a, WM_NOTE, 3, 0));
    }).join();
    UiQueue::UnregisterWindow(gone); // what was queued for it goes too
    EXPECT_FALSE(PostMessage(gone, WM_NOTE, 10, 0));
    EXPECT_FALSE(PostMessage(nullptr, WM_NOTE, 11, 0));

    UiQueue::DispatchPostedMessages();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a note 1", "b note 2", "a note 3"}));
}

// A window can see whether a message of a kind waits for it, until it is delivered.
TEST_F(UiQueueTest, TellsWhetherAMessageWaitsForAWindow) {
    HWND a = Window("a");
    HWND b = Window("b");
    std::thread([&] { PostMessage(a, WM_NOTE, 1, 0); }).join();
    EXPECT_TRUE(UiQueue::HasPostedMessage(a, WM_NOTE));
    EXPECT_FALSE(UiQueue::HasPostedMessage(a, WM_NOTE + 1));
    EXPECT_FALSE(UiQueue::HasPostedMessage(b, WM_NOTE));
    UiQueue::DispatchPostedMessages();
    EXPECT_FALSE(UiQueue::HasPostedMessage(a, WM_NOTE));
}

TEST_F(UiQueueTest, AMessagePostedBeforeATickIsDeliveredBeforeIt) {
    HWND a = Window("a");
    SetTimer(a, 1, 1);
    std::this_thread::sleep_for(20ms); // the tick is long overdue
    std::thread([&] { PostMessage(a, WM_NOTE, 5, 0); }).join();
    ASSERT_TRUE(RunUntilLogged(2));
    EXPECT_EQ(m_log[0], "a note 5");
    EXPECT_EQ(m_log[1], "a tick 1");
}

TEST_F(UiQueueTest, AMessagePostedDuringATickGoesBeforeTheNextDueTick) {
    HWND b = Window("b");
    HWND a = Window("a", [b](UINT message) {
        if (message == WM_TIMER)
            PostMessage(b, WM_NOTE, 7, 0);
    });
    SetTimer(a, 1, 1);
    std::this_thread::sleep_for(5ms);
    SetTimer(b, 2, 1);
    std::this_thread::sleep_for(20ms); // both ticks are due, a's first
    ASSERT_TRUE(RunUntilLogged(3));
    m_log.resize(3);
    EXPECT_EQ(m_log, (std::vector<std::string>{"a tick 1", "b note 7", "b tick 2"}));
}

TEST_F(UiQueueTest, TimersRepeatUntilKilledAndRestartWhenSetAgain) {
    HWND a = Window("a");
    EXPECT_EQ(SetTimer(a, 100, 60000), 100u);
    EXPECT_EQ(SetTimer(a, 100, 5), 100u); // replaces the long delay
    ASSERT_TRUE(RunUntilLogged(3));
    EXPECT_EQ(m_log, (std::vector<std::string>{"a tick 100", "a tick 100", "a tick 100"}));

    EXPECT_TRUE(KillTimer(a, 100));
    EXPECT_FALSE(KillTimer(a, 100));
    m_log.clear();
    EXPECT_FALSE(UiQueue::RunUntil([&] { return !m_log.empty(); }, 200ms));

    UiQueue::UnregisterWindow(a); // takes its timers along
    EXPECT_EQ(SetTimer(a, 100, 5), 0u);
    EXPECT_FALSE(KillTimer(a, 100));
}

// An outer event loop learns from the wake callback that it should dispatch.
TEST_F(UiQueueTest, PostingAndSettingATimerWakeTheDispatchingLoop) {
    HWND a = Window("a");
    std::vector<std::thread::id> wakers; // written by the poster before the join
    UiQueue::SetWakeCallback([&] { wakers.push_back(std::this_thread::get_id()); });
    std::thread thread([&] { PostMessage(a, WM_NOTE, 1, 0); });
    const std::thread::id poster = thread.get_id();
    thread.join();
    EXPECT_EQ(wakers, std::vector<std::thread::id>{poster});
    SetTimer(a, 3, 60000);
    EXPECT_EQ(wakers.size(), 2u);
    EXPECT_FALSE(PostMessage(nullptr, WM_NOTE, 2, 0));
    EXPECT_EQ(wakers.size(), 2u);

    std::optional<UiQueue::Clock::time_point> next = UiQueue::DispatchPostedMessages();
    EXPECT_EQ(m_log, std::vector<std::string>{"a note 1"});
    ASSERT_TRUE(next.has_value());
    EXPECT_GT(*next, UiQueue::Clock::now() + 30s);
}

// A post for which the queue has no room is refused, from any thread, and nothing of it is
// delivered; the queue goes on as before. The queue takes memory only as it grows, so the
// posts go on until one needs some.
TEST_F(UiQueueTest, APostThatRunsOutOfMemoryReturnsFalse) {
    HWND a = Window("a");
    EXPECT_TRUE(PostMessage(a, WM_NOTE, 1, 0));
    std::vector<std::string> expected{"a note 1"};
    bool refused = false;
    for (WPARAM i = 100; !refused && i < 1100; ++i) {
        BOOL posted = FALSE;
        bool allocationFailed = false;
        std::thread([&] {
            MemoryFault::FailNthAllocation(1);
            posted = PostMessage(a, WM_NOTE, i, 0);
            allocationFailed = !MemoryFault::NthAllocationPending();
            MemoryFault::Disarm();
        }).join();
        EXPECT_EQ(posted, !allocationFailed) << i;
        refused = !posted;
        if (posted)
            expected.push_back("a note " + std::to_string(i));
    }
    ASSERT_TRUE(refused);
    EXPECT_TRUE(PostMessage(a, WM_NOTE, 3, 0));
    expected.push_back("a note 3");
    UiQueue::DispatchPostedMessages();
    EXPECT_EQ(m_log, expected);
}

// A loop that cannot be woken for want of memory still finds the message at its next round:
// the post has succeeded.
TEST_F(UiQueueTest, AWakeThatRunsOutOfMemoryLeavesTheMessageQueued) {
    HWND a = Window("a");
    UiQueue::SetWakeCallback([] { throw std::bad_alloc(); });
    EXPECT_TRUE(PostMessage(a, WM_NOTE, 1, 0));
    EXPECT_TRUE(UiQueue::HasPostedMessage(a, WM_NOTE));
    EXPECT_EQ(SetTimer(a, 4, 60000), 4u);
    UiQueue::DispatchPostedMessages();
    EXPECT_EQ(m_log, std::vector<std::string>{"a note 1"});
}

// A timer for which there is no room is not set: 0, as for a window that is gone.
TEST_F(UiQueueTest, ATimerThatRunsOutOfMemoryIsNotSet) {
    HWND a = Window("a");
    MemoryFault::FailNthAllocation(1);
    EXPECT_EQ(SetTimer(a, 5, 1), 0u);
    EXPECT_FALSE(MemoryFault::NthAllocationPending());
    EXPECT_FALSE(KillTimer(a, 5));
}

} // namespace
