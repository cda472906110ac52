#include "res/Texts.h"
#include "tests/support/ProcessUsage.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WindowHistory.h"
#include "tests/support/seams/NetTestSeams.h"
#include "tests/support/seams/UiQueueLoop.h"
#include "worker/CGetIPAddressThread.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <vector>

// A year of checks: the real worker, probe and change history with its log, cycle after cycle
// against a local check server, the timer fast-forwarded (each check asked for as soon as the
// last report is handled). The history starts full, so every change rewrites the log at its
// cap. Resident memory, threads, descriptors and the log's size are sampled along the way and
// must each stay level after a warm-up; the exit status says whether they did. Prints a
// markdown table.
//
//     bench_year_of_checks [CYCLES]    # else BENCH_YEAR_CYCLES, else 1000000

namespace {

using namespace std::chrono_literals;
using test_support::Response;

constexpr long kDefaultCycles = 1'000'000;
constexpr long kCyclesPerYear = 365L * 24 * 60 * 2; // one check every 30 s
constexpr long kCyclesPerAddress = 300;
constexpr long kCyclesPerFault = 250;
constexpr int kSamples = 100;
constexpr int kWarmUpSamples = kSamples * 5 / 100;
// A stall then costs the cycle a tenth of a second at most instead of a minute.
constexpr NetBounds kStallBounds{50ms, 50ms, 100ms};

enum class Cycle { Answer, Refused, Silent, Stalled, NoAddress, BinaryJunk, HugeJunk };

// One cycle in kCyclesPerFault fails, these in turn. A refusal lasts two cycles, so that the
// worker reports it and the failure is recorded as the program records it.
constexpr Cycle kFaults[] = {Cycle::Refused,   Cycle::Silent,     Cycle::Stalled,
                             Cycle::NoAddress, Cycle::BinaryJunk, Cycle::HugeJunk};
constexpr char kFaultMix[] =
    "refused (two cycles), silent, stalled after 20 bytes, page without an address, 1 KiB of "
    "binary junk, 1 MiB of binary junk";

constexpr char kAllowances[] =
    "A figure is flat when its least-squares line over the samples after warm-up rises no more "
    "than allowed: for memory 2 MiB, what the allocator may keep for its own (a leak of one heap "
    "block a cycle, 32 bytes at least, is 16 times that in a million cycles); for threads and "
    "descriptors less than one; for the log less than one of its lines (about 70 bytes).";

Cycle PlanFor(long cycle) {
    const Cycle fault = kFaults[cycle / kCyclesPerFault % std::size(kFaults)];
    const long offset = cycle % kCyclesPerFault - kCyclesPerFault / 2;
    return offset == 0 || (offset == 1 && fault == Cycle::Refused) ? fault : Cycle::Answer;
}

// Three digits always, so that the log's lines keep their length.
std::string GlobalAddress(long cycle) {
    return "198.51.100." + std::to_string(100 + cycle / kCyclesPerAddress % 150);
}

// No zero byte, so that the whole read reaches the parser.
std::string Junk(std::size_t size) {
    std::mt19937 random(static_cast<unsigned>(size));
    std::uniform_int_distribution<int> byte(1, 255);
    std::string junk(size, '\0');
    for (char& c : junk)
        c = static_cast<char>(byte(random));
    return junk;
}

Response AnswerFor(Cycle plan, long cycle) {
    static const std::string binaryJunk = Junk(1024);
    static const std::string hugeJunk = Junk(1024 * 1024);
    const std::string page =
        "<html><body>Current IP Address: " + GlobalAddress(cycle) + "</body></html>";
    switch (plan) {
    case Cycle::Silent:
        return Response::Silent();
    case Cycle::Stalled:
        return Response::Stalling(page, 20);
    case Cycle::NoAddress:
        return Response::Page("<html><body>Try again later</body></html>");
    case Cycle::BinaryJunk:
        return Response::Page(binaryJunk);
    case Cycle::HugeJunk:
        return Response::Page(hugeJunk);
    default:
        return Response::Page(page);
    }
}

// The local check server for every check URL, and the cycle it answers for: the next cycle's
// answer and seams are set while the worker is idle.
class CheckServer {
public:
    CheckServer() {
        m_server.AnswerWith([this](const test_support::Request&) {
            std::lock_guard lock(m_mutex);
            return AnswerFor(PlanFor(m_cycle), m_cycle);
        });
        Arrange(0);
    }

    void Arrange(long cycle) {
        {
            std::lock_guard lock(m_mutex);
            m_cycle = cycle;
        }
        const Cycle plan = PlanFor(cycle);
        const int port = plan == Cycle::Refused ? m_refusing.Port() : m_server.Port();
        NetTestSeams::ConnectTo("checkip.dyndns.com:80", port);
        NetTestSeams::ConnectTo("checkip.dyndns.org:80", port);
        const bool stalls = plan == Cycle::Silent || plan == Cycle::Stalled;
        NetTestSeams::SetBounds(stalls ? kStallBounds : kDefaultNetBounds);
        // The server keeps every request it was sent.
        if (cycle % 100 == 0)
            m_server.ForgetRequests();
    }

private:
    std::mutex m_mutex;
    long m_cycle = 0; // read by the server's threads, which end before these go
    const test_support::RefusingPort m_refusing;
    test_support::TestHttpServer m_server;
};

// A full history written through the program's own save, with the run's own mix of lines (one
// failure report in seven, as kFaults and kCyclesPerAddress give), so that the log's size is
// level from the start.
bool WriteFullLog(const CString& logPath) {
    WindowHistory seed(logPath);
    for (int line = 0; line < MAX_HISTORY_LINES; ++line) {
        const std::string global =
            line % 7 == 3 ? IDS_FAILED_NO_CONNECTION : GlobalAddress(line * kCyclesPerAddress);
        seed.AppendHistoryLine(CString(global), CString("192.168.1.20"));
    }
    return seed.Save();
}

struct Figure {
    const char* name;
    // The most its least-squares line may rise over the samples after warm-up (kAllowances).
    double allowance;
    std::vector<double> values;
};

// The least-squares slope of `values` against `cycles`, per cycle.
double Slope(const std::vector<double>& cycles, const std::vector<double>& values) {
    const double n = static_cast<double>(cycles.size());
    double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        sumX += cycles[i];
        sumY += values[i];
        sumXX += cycles[i] * cycles[i];
        sumXY += cycles[i] * values[i];
    }
    const double spread = n * sumXX - sumX * sumX;
    return spread > 0 ? (n * sumXY - sumX * sumY) / spread : 0;
}

long FileSize(const CString& path) {
    struct stat status {};
    return ::stat(path.GetString(), &status) == 0 ? static_cast<long>(status.st_size) : -1;
}

class Samples {
public:
    void Take(long cycle, const CString& logPath) {
        const ProcessUsage usage = MeasureProcess();
        m_cycles.push_back(static_cast<double>(cycle));
        m_figures[0].values.push_back(static_cast<double>(usage.residentBytes) / 1024);
        m_figures[1].values.push_back(static_cast<double>(usage.threads));
        m_figures[2].values.push_back(static_cast<double>(usage.fds));
        m_figures[3].values.push_back(static_cast<double>(FileSize(logPath)));
    }

    // Prints the table; false when a figure rises beyond its allowance.
    bool ReportFlat() const {
        std::printf("| Figure | First | Last | Slope per million cycles | Result |\n");
        std::printf("|---|---|---|---|---|\n");
        const std::vector<double> x(m_cycles.begin() + kWarmUpSamples, m_cycles.end());
        bool allFlat = true;
        for (const Figure& figure : m_figures) {
            const std::vector<double> y(figure.values.begin() + kWarmUpSamples,
                                        figure.values.end());
            const double slope = Slope(x, y);
            const bool flat = slope * (x.back() - x.front()) <= figure.allowance;
            std::printf("| %s | %.0f | %.0f | %+.1f | %s (rise allowed: %g) |\n", figure.name,
                        y.front(), y.back(), slope * 1e6, flat ? "flat" : "GROWS",
                        figure.allowance);
            allFlat = allFlat && flat;
        }
        return allFlat;
    }

private:
    std::vector<double> m_cycles;
    Figure m_figures[4] = {{"Resident set (KiB)", 2048, {}},
                           {"Threads", 0.9, {}},
                           {"Open descriptors", 0.9, {}},
                           {"Log size (bytes)", 64, {}}};
};

// The worker's cycles, each report handled and each change saved as the main window does,
// the next check asked for at once. False when they did not all end within two days.
bool RunCycles(long cycles, const CString& logPath, WindowHistory& history, Samples& samples,
               long& failedSaves) {
    CheckServer server;
    const std::size_t threadsBefore = MeasureProcess().threads;
    auto* worker = new CGetIPAddressThread;
    long done = 0;
    HWND hWnd = UiQueue::RegisterWindow([&](UINT message, WPARAM, LPARAM) {
        if (message != WM_CHECKDONE)
            return;
        if (history.Handle(*worker) && !history.Save())
            ++failedSaves;
        if (++done % (cycles / kSamples) == 0)
            samples.Take(done, logPath);
        if (done % (cycles / 10) == 0)
            std::fprintf(stderr, "bench_year_of_checks: %ld of %ld cycles\n", done, cycles);
        if (done >= cycles)
            return;
        server.Arrange(done);
        PostThreadMessage(worker->m_nThreadID, WM_STARTCHECK, 0, reinterpret_cast<LPARAM>(hWnd));
    });
    worker->m_hTargetWnd = hWnd;
    const bool finished = worker->CreateThread(0, 0, nullptr) &&
                          UiQueue::RunUntil([&] { return done >= cycles; }, 48h);
    worker->Delete();
    Settles([&] { return MeasureProcess().threads <= threadsBefore; });
    UiQueue::UnregisterWindow(hWnd);
    NetTestSeams::Reset();
    return finished;
}

long CyclesWanted(int argc, char** argv) {
    const char* text = argc > 1 ? argv[1] : std::getenv("BENCH_YEAR_CYCLES");
    return text ? std::atol(text) : kDefaultCycles;
}

} // namespace

int main(int argc, char** argv) {
    const long cycles = CyclesWanted(argc, argv);
    if (cycles < kSamples) {
        std::fprintf(stderr, "usage: %s [CYCLES], at least %d\n", argv[0], kSamples);
        return 2;
    }
    // The program's log, in a fresh folder.
    TempDir folder;
    const CString logPath(folder.Path("iplogfile.txt"));
    if (!WriteFullLog(logPath)) {
        std::fprintf(stderr, "bench_year_of_checks: cannot write the log in %s\n",
                     folder.Root().c_str());
        return 1;
    }
    WindowHistory history(logPath);
    history.Load();
    NetTestSeams::InjectNameService({"pironea-year", {{192, 168, 1, 20}}, {}});

    Samples samples;
    long failedSaves = 0;
    const auto start = std::chrono::steady_clock::now();
    if (!RunCycles(cycles, logPath, history, samples, failedSaves)) {
        std::fprintf(stderr, "bench_year_of_checks: the cycles did not all end\n");
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    std::printf("Year of checks: %ld cycles (a year at one check every 30 s is %ld) in %.0f s, "
                "%.0f cycles/s.\n\n",
                cycles, kCyclesPerYear, took.count(), static_cast<double>(cycles) / took.count());
    std::printf("One cycle in %ld failed, in turn: %s; stalls bounded at 50 ms. The address "
                "changed every %ld cycles: %d changes recorded at the 4096-line cap, each saved "
                "to %s (%ld saves failed). Sampled every %ld cycles; the first %d%% are warm-up, "
                "First is the first sample after it. %s\n\n",
                kCyclesPerFault, kFaultMix, kCyclesPerAddress, history.Recorded(),
                logPath.GetString(), failedSaves, cycles / kSamples,
                kWarmUpSamples * 100 / kSamples, kAllowances);
    const bool flat = samples.ReportFlat();
    return flat && failedSaves == 0 ? 0 : 1;
}
