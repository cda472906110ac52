#include "worker/CGetIPAddressThread.h"

#include "tests/support/CheckHosts.h"
#include "tests/support/ProcessUsage.h"
#include "tests/support/seams/NetTestSeams.h"
#include "tests/support/seams/UiQueueLoop.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WindowHistory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr int kCycles = 10'000;
constexpr int kWarmUpCycles = 1'000;
constexpr int kCyclesPerAddress = 700;
// Room for the allocator's own slack; a leak of 250 bytes a cycle would exceed it.
constexpr long kResidentSlackBytes = 2 * 1024 * 1024;
// The sanitizers hold freed memory back for a while, so the resident size grows under them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kResidentSizeMeaningful = false;
#else
constexpr bool kResidentSizeMeaningful = true;
#endif

// Asks the worker for the depth of its message loop's stack.
constexpr UINT WM_SOAK_OBSERVE = WM_APP + 0x300;

class CSoakWorker : public CGetIPAddressThread {
public:
    std::uintptr_t LoopFrame() const {
        std::lock_guard lock(m_mutex);
        return m_loopFrame;
    }

protected:
    void OnObserve(WPARAM, LPARAM) {
        std::lock_guard lock(m_mutex);
        m_loopFrame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    }

private:
    mutable std::mutex m_mutex;
    std::uintptr_t m_loopFrame = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSoakWorker, CGetIPAddressThread)
ON_THREAD_MESSAGE(WM_SOAK_OBSERVE, OnObserve)
END_MESSAGE_MAP()

std::string PageFor(int cycle) {
    return "<html><body>Current IP Address: 198.51.100." +
           std::to_string(cycle / kCyclesPerAddress % 250) + "</body></html>";
}

// Ten thousand cycles of the worker, each report handled as the main window handles it,
// against a local server whose address changes now and then: nothing grows.
TEST(WorkerSoak, TenThousandCyclesLeaveMemoryThreadsDescriptorsAndStackFlat) {
    test_support::TestHttpServer server;
    int cycle = 0; // read by the server's threads while the worker waits for their answer
    std::mutex cycleMutex;
    server.AnswerWith([&](const test_support::Request&) {
        std::lock_guard lock(cycleMutex);
        return test_support::Response::Page(PageFor(cycle));
    });
    test_support::RouteCheckHosts(server.Port(), server.Port());
    NetTestSeams::InjectNameService({"pironea-soak", {{192, 168, 1, 20}}, {}});

    const std::size_t threadsBefore = MeasureProcess().threads;
    WindowHistory history;
    auto* worker = new CSoakWorker;
    int done = 0;
    HWND hWnd = UiQueue::RegisterWindow([&](UINT message, WPARAM, LPARAM) {
        if (message != WM_CHECKDONE)
            return;
        history.Handle(*worker);
        {
            std::lock_guard lock(cycleMutex);
            cycle = ++done;
        }
        if (done % 100 == 0)
            server.ForgetRequests();
        PostThreadMessage(worker->m_nThreadID, WM_SOAK_OBSERVE, 0, 0);
        if (done < kCycles)
            PostThreadMessage(worker->m_nThreadID, WM_STARTCHECK, 0,
                              reinterpret_cast<LPARAM>(hWnd));
    });
    worker->m_hTargetWnd = hWnd;
    ASSERT_TRUE(worker->CreateThread(0, 0, nullptr));

    ASSERT_TRUE(UiQueue::RunUntil([&] { return done >= kWarmUpCycles; }, 600s));
    const ProcessUsage warm = MeasureProcess();
    const std::uintptr_t warmFrame = worker->LoopFrame();
    ASSERT_TRUE(UiQueue::RunUntil([&] { return done >= kCycles; }, 1800s));

    EXPECT_EQ(history.Recorded(), kCycles / kCyclesPerAddress + 1);
    EXPECT_TRUE(Settles([&] { return worker->LoopFrame() != 0; }));
    EXPECT_EQ(worker->LoopFrame(), warmFrame) << "the worker's stack depth changed";
    EXPECT_TRUE(Settles([&] { return MeasureProcess().threads <= warm.threads; }))
        << "threads: " << warm.threads << " after warm-up, " << MeasureProcess().threads
        << " at the end";
    EXPECT_TRUE(Settles([&] { return MeasureProcess().fds <= warm.fds; }))
        << "descriptors: " << warm.fds << " after warm-up, " << MeasureProcess().fds
        << " at the end";
    const long grown = MeasureProcess().residentBytes - warm.residentBytes;
    testing::Test::RecordProperty("resident_growth_bytes", std::to_string(grown));
    if (kResidentSizeMeaningful) {
        EXPECT_LE(grown, kResidentSlackBytes) << "resident memory grew by " << grown << " bytes";
    }

    worker->Delete();
    // The process must outlive the worker's thread, or LeakSanitizer counts the HTTP
    // library's state of that thread as lost.
    EXPECT_TRUE(Settles([&] { return MeasureProcess().threads <= threadsBefore; }));
    UiQueue::UnregisterWindow(hWnd);
    NetTestSeams::Reset();
}

} // namespace
