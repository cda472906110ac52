#include "worker/CGetIPAddressThread.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ThreadStop.h"
#include "probe/CIPAddress.h"
#include "probe/ProbeResult.h"

#include "tests/support/seams/MemoryFault.h"
#include "tests/support/CheckHosts.h"
#include "tests/support/seams/NetTestSeams.h"
#include "tests/support/seams/UiQueueLoop.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using test_support::Response;

const std::string kURL1 = "http://checkip.dyndns.com/cgi-bin/check_ip.cgi";
const std::string kURL2 = "http://checkip.dyndns.org/";
const std::string kAddress = "203.0.113.7";
const std::string kPage = "<html><body>Current IP Address: " + kAddress + "</body></html>\r\n";

// The failure texts, as the CP932 bytes the main window receives.
const std::string kFailedParse = "\x8E\xE6\x93\xBE\x8E\xB8\x94\x73";
const std::string kFailedNoSession =
    "\x8E\xE6\x93\xBE\x8E\xB8\x94\x73\x28\x83\x43\x83\x93\x83\x5E\x81\x5B\x83\x6C\x83\x62\x83\x67"
    "\x83\x6E\x83\x93\x83\x68\x83\x8B\x8E\xE6\x93\xBE\x29";
const std::string kFailedNoConnection =
    "\x8E\xE6\x93\xBE\x8E\xB8\x94\x73\x28\x83\x54\x81\x5B\x83\x6F\x90\xDA\x91\xB1\x8E\xB8\x94\x73"
    "\x29";
const std::string kFailedOther = "\x8E\xE6\x93\xBE\x8E\xB8\x94\x73\x28\x88\xD9\x8F\xED\x29";

// Asks the worker for its busy and report flags and the depth of its message loop's stack.
constexpr UINT WM_OBSERVE = WM_APP + 0x300;

struct Observation {
    BOOL bBusy;
    BOOL bReport;
    std::uintptr_t loopFrame;
};

// What the worker's thread tells the test. Outlives the worker.
class Observations {
public:
    // Room for `count` notes, so that a worker without memory can still add them.
    void Reserve(std::size_t count) {
        std::lock_guard lock(m_mutex);
        m_observations.reserve(count);
    }
    // Notifies under the lock: the test may go on as soon as it sees the note.
    void Add(const Observation& observation) {
        std::lock_guard lock(m_mutex);
        m_observations.push_back(observation);
        m_changed.notify_all();
    }
    void NoteDeleted() {
        std::lock_guard lock(m_mutex);
        m_bDeleted = true;
        m_changed.notify_all();
    }
    // Generous bounds: the machine may be loaded.
    std::vector<Observation> WaitFor(std::size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 60s, [&] { return m_observations.size() >= count; });
        return m_observations;
    }
    bool WaitForDeleted() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 60s, [&] { return m_bDeleted; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Observation> m_observations;
    bool m_bDeleted = false;
};

class CObservedWorker : public CGetIPAddressThread {
public:
    explicit CObservedWorker(Observations& observations) : m_observations(observations) {}
    ~CObservedWorker() override { m_observations.NoteDeleted(); }

    // Set before a request is posted: each requested cycle is observed as it ends, without a
    // message of the test's own.
    bool m_bObserveCycles = false;

protected:
    void OnObserve(WPARAM, LPARAM) {
        m_observations.Add(
            {m_bBusy, m_bReport, reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))});
    }
    void OnStartCheckObserved(WPARAM wParam, LPARAM lParam) {
        OnStartCheck(wParam, lParam);
        if (m_bObserveCycles)
            OnObserve(0, 0);
    }

    Observations& m_observations;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CObservedWorker, CGetIPAddressThread)
ON_THREAD_MESSAGE(WM_OBSERVE, OnObserve)
ON_THREAD_MESSAGE(WM_STARTCHECK, OnStartCheckObserved)
END_MESSAGE_MAP()

// What a window reads from the worker when WM_CHECKDONE arrives.
struct Report {
    HWND hWnd;
    BOOL bReport;
    std::string global;
    std::string local;
    std::string sourceURL;
    int nFailCount;
};

// How the next cycle's global probe goes.
enum class Fetch { Address, PageWithoutAddress, BadPage, NoSession, NoConnection, Exception };

// The worker, started as the main window starts it, on the product's own check URLs: both
// hosts are routed to local servers, or to a refusing port. No request leaves the machine.
class WorkerTest : public testing::Test {
protected:
    void SetUp() override {
        m_nThreadsBefore = ThreadCount();
        Arrange(Fetch::Address);
        Resolve({{192, 168, 1, 20}});
        m_hWnd = AddWindow();
    }

    void TearDown() override {
        if (m_pWorker)
            Stop();
        // Only a worker that is gone can no longer open a URL once the routes are cleared.
        if (m_observations.WaitForDeleted())
            NetTestSeams::Reset();
        else
            ADD_FAILURE() << "the stopped worker was never deleted";
        // The thread ends a little after it deleted the object. The process must outlive it,
        // or LeakSanitizer counts the HTTP library's state of that thread as lost.
        EXPECT_TRUE(WaitForThreadCount(m_nThreadsBefore));
        for (HWND hWnd : m_windows)
            UiQueue::UnregisterWindow(hWnd);
    }

    HWND AddWindow() {
        HWND hWnd = UiQueue::RegisterWindow([this](UINT message, WPARAM, LPARAM) {
            if (message == WM_CHECKDONE)
                m_reports.push_back(ReadWorker());
        });
        m_windows.push_back(hWnd);
        return hWnd;
    }

    // After the stop there is nothing to read, as for the main window.
    Report ReadWorker() const {
        if (!m_pWorker)
            return {nullptr, FALSE, "", "", "", 0};
        return {m_pWorker->m_hTargetWnd,         m_pWorker->m_bReport,
                Text(m_pWorker->m_strGlobalIP),  Text(m_pWorker->m_strLocalIP),
                Text(m_pWorker->GetSourceURL()), m_pWorker->m_nFailCount};
    }
    static std::string Text(const CString& text) { return std::string(text.View()); }

    void Arrange(Fetch fetch) {
        test_support::RouteCheckHosts(com.Port(), org.Port());
        com.Serve(Response::Page(kPage));
        switch (fetch) {
        case Fetch::Address:
            break;
        case Fetch::PageWithoutAddress:
            com.Serve(Response::Page("<html><body>no address today</body></html>"));
            break;
        case Fetch::BadPage: // a lead byte without its second byte
            com.Serve(Response::Page("Current IP Address: " + kAddress + " \x82"));
            break;
        case Fetch::NoSession:
            MemoryFault::FailNthAllocationElsewhere(AllocationEndingWith(PROBE_NO_SESSION));
            break;
        case Fetch::NoConnection:
            test_support::RouteCheckHosts(refusing.Port(), refusing.Port());
            break;
        case Fetch::Exception:
            MemoryFault::FailNthAllocationElsewhere(AllocationEndingWith(PROBE_EXCEPTION));
            break;
        }
    }
    // The first allocation, counted from a probe's construction, whose failure ends the probe
    // with `code` instead of throwing out of it: found on probes of this thread, for a worker's
    // requested cycle, or of a fresh one that first binds its stop flag, as the worker's thread
    // does before the cycle at its start (the binding may allocate). None of these probes gets
    // as far as a request.
    int AllocationEndingWith(int code) const {
        const bool bAtStart = m_pWorker == nullptr;
        for (int n = 1; n < 1000; ++n) {
            int result = PROBE_OK;
            const auto fetch = [&result, n](const ThreadStop::Flag& stop) {
                MemoryFault::FailNthAllocation(n);
                if (stop)
                    ThreadStop::BindToThisThread(stop);
                try {
                    CIPAddress probe;
                    CString text;
                    result = probe.GetGlobalAddress(text);
                } catch (const CException&) {
                    result = -1;
                }
                MemoryFault::Disarm();
            };
            if (bAtStart) {
                const auto stop = std::make_shared<std::atomic<bool>>(false);
                std::thread([&fetch, &stop] { fetch(stop); }).join();
            } else {
                fetch(nullptr);
            }
            if (result == code)
                return n;
        }
        ADD_FAILURE() << "no allocation ends the probe with " << code;
        return 0;
    }
    // The host name resolves to `address`; to nothing when it is empty.
    static void Resolve(std::vector<IPv4Address> addresses) {
        NetTestSeams::InjectNameService({"pironea-test", std::move(addresses), {}});
    }

    // As the main window's first tick: made, aimed at the window, started; no request.
    void Start() {
        m_pWorker = new CObservedWorker(m_observations);
        m_pWorker->m_hTargetWnd = m_hWnd;
        ASSERT_TRUE(m_pWorker->CreateThread(0, 0, nullptr));
    }
    // As the main window's destruction.
    void Stop() {
        m_pWorker->Delete();
        m_pWorker = nullptr;
    }
    void Request(HWND hWnd) {
        PostThreadMessage(m_pWorker->m_nThreadID, WM_STARTCHECK, 0, reinterpret_cast<LPARAM>(hWnd));
    }
    void Observe() { PostThreadMessage(m_pWorker->m_nThreadID, WM_OBSERVE, 0, 0); }
    bool WaitForReports(std::size_t count) {
        return UiQueue::RunUntil([&] { return m_reports.size() >= count; }, 60s);
    }
    // The first cycle at start, or else a requested one; its report.
    Report Cycle() {
        if (m_pWorker)
            Request(m_hWnd);
        else
            Start();
        const std::size_t count = m_reports.size() + 1;
        EXPECT_TRUE(WaitForReports(count));
        return m_reports.size() >= count ? m_reports.back() : Report{};
    }

    static std::size_t ThreadCount() {
        const std::filesystem::directory_iterator tasks("/proc/self/task");
        return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
    }
    static bool WaitForThreadCount(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (ThreadCount() > count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    test_support::TestHttpServer com;
    test_support::TestHttpServer org;
    test_support::RefusingPort refusing;
    Observations m_observations;
    CObservedWorker* m_pWorker = nullptr;
    HWND m_hWnd = nullptr;
    std::vector<HWND> m_windows;
    std::vector<Report> m_reports;
    std::size_t m_nThreadsBefore = 0;
};

TEST(CGetIPAddressThread, IsMadeByItsRuntimeClassWithNothingToReport) {
    const CRuntimeClass* runtimeClass = RUNTIME_CLASS(CGetIPAddressThread);
    EXPECT_STREQ(runtimeClass->m_lpszClassName, "CGetIPAddressThread");
    EXPECT_EQ(runtimeClass->m_pBaseClass, RUNTIME_CLASS(CWinThread));

    auto* worker = dynamic_cast<CGetIPAddressThread*>(runtimeClass->CreateObject());
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->GetRuntimeClass(), runtimeClass);
    EXPECT_TRUE(worker->m_bAutoDelete);
    EXPECT_FALSE(worker->m_bBusy);
    EXPECT_FALSE(worker->m_bReport);
    EXPECT_TRUE(worker->m_strGlobalIP.IsEmpty());
    EXPECT_TRUE(worker->m_strLocalIP.IsEmpty());
    EXPECT_TRUE(worker->GetSourceURL().IsEmpty());
    EXPECT_EQ(worker->m_hTargetWnd, nullptr);
    EXPECT_EQ(worker->m_nFailCount, 0);
    worker->Delete(); // never started: destroyed at once
}

struct DebounceStep {
    Fetch fetch;
    BOOL bReport;
    std::string global;
    int nFailCount;
};

struct DebounceCase {
    const char* name;
    std::vector<DebounceStep> steps; // the first is the cycle at start
};

void PrintTo(const DebounceCase& c, std::ostream* os) {
    *os << c.name;
}

class Debounce : public WorkerTest, public testing::WithParamInterface<DebounceCase> {};

TEST_P(Debounce, ReportsEverySecondFailureInARowWithTheTextOfItsCode) {
    int cycle = 0;
    for (const DebounceStep& step : GetParam().steps) {
        SCOPED_TRACE("cycle " + std::to_string(++cycle));
        Arrange(step.fetch);
        const Report report = Cycle();
        EXPECT_FALSE(MemoryFault::NthAllocationPending());
        MemoryFault::Disarm();
        EXPECT_EQ(report.bReport, step.bReport);
        EXPECT_EQ(report.global, step.global);
        EXPECT_EQ(report.nFailCount, step.nFailCount);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Debounce,
    testing::Values(DebounceCase{"codes_200_300_300_999",
                                 {{Fetch::NoSession, FALSE, "", 1},
                                  {Fetch::NoConnection, TRUE, kFailedNoConnection, 0},
                                  {Fetch::NoConnection, FALSE, kFailedNoConnection, 1},
                                  {Fetch::Exception, TRUE, kFailedOther, 0}}},
                    DebounceCase{"codes_100_100_200_200",
                                 {{Fetch::BadPage, FALSE, "", 1},
                                  {Fetch::BadPage, TRUE, kFailedParse, 0},
                                  {Fetch::NoSession, FALSE, kFailedParse, 1},
                                  {Fetch::NoSession, TRUE, kFailedNoSession, 0}}},
                    DebounceCase{"failure_success_failure",
                                 {{Fetch::NoConnection, FALSE, "", 1},
                                  {Fetch::Address, TRUE, kAddress, 0},
                                  {Fetch::NoConnection, FALSE, kAddress, 1}}},
                    DebounceCase{"success_with_an_empty_text",
                                 {{Fetch::Address, TRUE, kAddress, 0},
                                  {Fetch::NoSession, FALSE, kAddress, 1},
                                  {Fetch::PageWithoutAddress, TRUE, "", 0}}}),
    [](const testing::TestParamInfo<DebounceCase>& sequence) { return sequence.param.name; });

// The local text and the source URL are stored in every cycle, reported or not.
TEST_F(WorkerTest, KeepsTheLocalTextOfTheLastLookupThatWorkedAndTheURLOfEveryCycle) {
    struct {
        Fetch fetch;
        bool bURL1Refused;
        std::vector<IPv4Address> addresses;
        BOOL bReport;
        std::string local;
        std::string sourceURL;
    } steps[] = {
        {Fetch::Address, false, {{10, 0, 0, 5}}, TRUE, "10.0.0.5", kURL1},
        {Fetch::Address, true, {}, TRUE, "10.0.0.5", kURL2},
        {Fetch::NoSession, false, {{192, 168, 1, 20}}, FALSE, "192.168.1.20", ""},
        {Fetch::NoConnection, false, {}, TRUE, "192.168.1.20", kURL2},
    };
    int cycle = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE("cycle " + std::to_string(++cycle));
        Arrange(step.fetch);
        if (step.bURL1Refused) {
            test_support::RouteCheckHosts(refusing.Port(), com.Port());
        }
        Resolve(step.addresses);
        const Report report = Cycle();
        MemoryFault::Disarm();
        EXPECT_EQ(report.bReport, step.bReport);
        EXPECT_EQ(report.local, step.local);
        EXPECT_EQ(report.sourceURL, step.sourceURL);
    }
}

TEST_F(WorkerTest, EachRequestNamesTheWindowToReportToAndNullRunsTheCycleSilently) {
    Arrange(Fetch::NoConnection);
    Cycle();          // the first failure
    Request(nullptr); // the second: reported, to nobody
    HWND hOther = AddWindow();
    Request(hOther); // the third, not reported
    ASSERT_TRUE(WaitForReports(2));
    ASSERT_EQ(m_reports.size(), 2u);
    EXPECT_EQ(m_reports[0].hWnd, m_hWnd);
    EXPECT_EQ(m_reports[1].hWnd, hOther);
    EXPECT_FALSE(m_reports[1].bReport);
    EXPECT_EQ(m_reports[1].nFailCount, 1);
    EXPECT_EQ(m_reports[1].global, kFailedNoConnection);
}

TEST_F(WorkerTest, ACycleThatThrowsPostsNothingAndTheNextRunsNormally) {
    ASSERT_TRUE(Cycle().bReport);
    m_pWorker->m_bObserveCycles = true;
    // The cycle's first allocations are its probe's list of URLs, texts too long to be kept in
    // place; the request's place in the worker's queue may take one before them. Either way
    // the second fails inside the cycle. The worker allocates nothing before the request
    // arrives.
    MemoryFault::FailNthAllocation(2);
    Request(m_hWnd);
    const std::vector<Observation> observed = m_observations.WaitFor(1);
    EXPECT_FALSE(MemoryFault::NthAllocationPending());
    MemoryFault::Disarm();
    m_pWorker->m_bObserveCycles = false; // read only while the worker handles a request
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_FALSE(observed[0].bBusy);
    EXPECT_FALSE(observed[0].bReport);

    const Report report = Cycle();
    EXPECT_EQ(m_reports.size(), 2u); // none for the cycle that threw
    EXPECT_TRUE(report.bReport);
    EXPECT_EQ(report.global, kAddress);
}

// Quick cycles without the network: memory runs out on the worker, so each ends at its first
// allocation, observed as it ends.
TEST_F(WorkerTest, TenThousandRequestsLeaveTheStackDepthUnchanged) {
    constexpr std::size_t kRequests = 10000;
    Cycle();
    m_observations.Reserve(kRequests);
    m_pWorker->m_bObserveCycles = true;
    MemoryFault::ArmElsewhere();
    for (std::size_t i = 0; i < kRequests; ++i)
        Request(nullptr);
    const std::vector<Observation> observed = m_observations.WaitFor(kRequests);
    MemoryFault::Disarm();
    m_pWorker->m_bObserveCycles = false; // read only while the worker handles a request
    // Every request ran its cycle, each at the depth of the first.
    ASSERT_EQ(observed.size(), kRequests);
    EXPECT_TRUE(std::all_of(observed.begin(), observed.end(), [&](const Observation& cycle) {
        return cycle.loopFrame == observed.front().loopFrame && !cycle.bBusy && !cycle.bReport;
    }));
    // None was reported; the next one runs normally.
    const Report report = Cycle();
    EXPECT_EQ(m_reports.size(), 2u);
    EXPECT_EQ(report.global, kAddress);
}

// The window closes while URL 1 hangs: the worker gives up at once, opens no further URL (no
// name lookup, no connection to the second check host), and reports nothing.
TEST_F(WorkerTest, AStopDuringAHungFetchReturnsAtOnceAndNothingArrivesAfterwards) {
    com.Serve(Response::Silent());
    org.Serve(Response::Silent());
    Start();
    ASSERT_TRUE(com.WaitForRequests(1, 60s));
    EXPECT_TRUE(m_pWorker->m_bBusy);

    const auto start = std::chrono::steady_clock::now();
    Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // The fetch gives up, and the thread deletes the object once it is back.
    ASSERT_TRUE(m_observations.WaitForDeleted());
    EXPECT_TRUE(com.WaitForClosedConnections(1, 60s));
    // The object goes last: whatever the thread sent on its way out was sent before this.
    EXPECT_EQ(org.ConnectionsMadeBeforeNow(60s), 0);
    EXPECT_TRUE(org.Requests().empty());
    EXPECT_EQ(com.Requests().size(), 1u);
    // Whatever the thread might have posted is queued by now.
    UiQueue::DispatchPostedMessages();
    EXPECT_TRUE(m_reports.empty());
}

} // namespace
