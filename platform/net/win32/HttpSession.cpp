#include "platform/net/HttpSession.h"

#include "platform/core/ThreadStop.h"
#include "platform/net/NetCalls.h"
#include "platform/net/win32/ConnectRoutes.h"
#include "platform/net/win32/InetApi.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <new>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Result> struct Call {
    std::mutex mutex;
    std::condition_variable finished;
    std::optional<Result> result;
    bool outOfMemory = false;
    std::atomic<bool> givenUp = false;
};

// WinInet's calls block and cannot be told to stop, so each runs on a thread of its own while
// the caller waits until `deadline`, looking at its stop flag as it goes. Empty when the caller
// gave up; the call then ends on WinInet's own time-outs, starts nothing new once `givenUp`
// holds, and `discard` drops its result. Memory that runs out in the call throws
// std::bad_alloc to the caller, not on the call's own thread, where it would end the process.
template <typename Result, typename Work, typename Discard>
std::optional<Result> RunBounded(Work work, Discard discard, Clock::time_point deadline) {
    auto call = std::make_shared<Call<Result>>();
    try {
        std::thread([call, work = std::move(work), discard = std::move(discard)] {
            std::optional<Result> result;
            try {
                result = work(call->givenUp);
            } catch (const std::bad_alloc&) {
            }
            std::lock_guard lock(call->mutex);
            if (!result)
                call->outOfMemory = true;
            else if (call->givenUp)
                discard(*result);
            else
                call->result = std::move(result);
            call->finished.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    std::unique_lock lock(call->mutex);
    bool stopping = false;
    while (!call->result && !call->outOfMemory) {
        const Clock::time_point now = Clock::now();
        // A stop still lets through what has arrived: the call gets one more interval.
        if (!stopping && ThreadStop::Requested()) {
            stopping = true;
            deadline = std::min(deadline, now + kStopPollInterval);
        }
        if (now >= deadline) {
            call->givenUp = true;
            return std::nullopt;
        }
        call->finished.wait_until(lock, std::min(deadline, now + kStopPollInterval));
    }
    if (call->outOfMemory)
        throw std::bad_alloc();
    return std::move(call->result);
}

std::uint32_t Milliseconds(std::chrono::milliseconds duration) {
    return static_cast<std::uint32_t>(std::clamp<std::chrono::milliseconds::rep>(
        duration.count(), 1, std::numeric_limits<std::uint32_t>::max()));
}

// The bytes of one read as they arrive, kept apart from the caller's buffer: a read given
// up on may still be waiting in WinInet. Once taken, it takes no more.
class Arrivals {
public:
    bool Taken() {
        std::lock_guard lock(m_mutex);
        return m_taken;
    }
    bool Add(const char* bytes, std::size_t size) {
        std::lock_guard lock(m_mutex);
        if (!m_taken)
            m_bytes.append(bytes, size);
        return !m_taken;
    }
    std::string Take() {
        std::lock_guard lock(m_mutex);
        m_taken = true;
        return std::move(m_bytes);
    }

private:
    std::mutex m_mutex;
    std::string m_bytes;
    bool m_taken = false;
};

// Reads what is there as it comes, so that a stall or a stop keeps what arrived before it.
bool ReadInto(void* url, std::size_t wanted, Arrivals& arrivals) {
    char piece[16 * 1024];
    for (std::size_t got = 0; got < wanted && !arrivals.Taken();) {
        std::uint32_t available = 0;
        if (!InetApi::Available(url, available))
            return false;
        if (available == 0)
            return true;
        if (arrivals.Taken()) // given up on while it waited
            return false;
        const auto size = static_cast<std::uint32_t>(
            std::min({std::size_t{available}, wanted - got, sizeof piece}));
        std::uint32_t read = 0;
        if (!InetApi::Read(url, piece, size, read))
            return false;
        if (!arrivals.Add(piece, read))
            return false;
        got += read;
    }
    return true;
}

// A handle of the system's, closed once no call uses it any longer: a call given up on may
// still be about to use it, and a closed handle's value may be given to a later one, whose
// bytes the call would then take. A URL's handle keeps its session's open with it.
using SharedHandle = std::shared_ptr<void>;

// Closes the handle at once when memory runs out.
SharedHandle Share(void* handle, SharedHandle parent = nullptr) {
    return SharedHandle(handle, [parent](void* own) { InetApi::Close(own); });
}

class TransferWin32 final : public HttpSession::Transfer {
public:
    explicit TransferWin32(SharedHandle system) : m_system(std::move(system)) {}

    HttpSession::ReadResult Read(char* buffer, std::size_t size) override {
        if (m_broken)
            return {0, false};
        const SharedHandle system = m_system;
        auto arrivals = std::make_shared<Arrivals>();
        m_broken = true; // until the read comes back: memory may run out in it
        const std::optional<bool> clean = RunBounded<bool>(
            [system, arrivals, size](const std::atomic<bool>&) {
                return ReadInto(system.get(), size, *arrivals);
            },
            [](bool) {}, Clock::now() + NetCalls::Bounds().read);
        const std::string bytes = arrivals->Take();
        if (!bytes.empty())
            std::memcpy(buffer, bytes.data(), bytes.size());
        m_broken = !clean;
        return {bytes.size(), clean.value_or(false)};
    }

private:
    const SharedHandle m_system;
    // A read given up on leaves the transfer at an unknown point.
    bool m_broken = false;
};

class HttpSessionWin32 final : public HttpSession {
public:
    explicit HttpSessionWin32(SharedHandle system) : m_system(std::move(system)) {}

    std::unique_ptr<Transfer> OpenUrl(const std::string& url) override {
        const NetBounds bounds = NetCalls::Bounds();
        std::string target = url;
        std::string headers;
        RouteUrl(target, headers);
        const SharedHandle parent = m_system;
        const ThreadStop::Flag stop = ThreadStop::OfThisThread();
        const std::optional<void*> opened = RunBounded<void*>(
            [parent, target, headers, bounds, stop](const std::atomic<bool>& givenUp) {
                return InetApi::OpenUrl(
                    parent.get(), target, headers, kMaxRedirects,
                    {Milliseconds(bounds.open), Milliseconds(bounds.bodyStall)}, [&] {
                        return givenUp.load() || (stop && stop->load(std::memory_order_acquire));
                    });
            },
            [](void* late) { InetApi::Close(late); }, Clock::now() + bounds.open);
        if (!opened || !*opened)
            return nullptr;
        return std::make_unique<TransferWin32>(Share(*opened, parent));
    }

private:
    const SharedHandle m_system;
};

} // namespace

std::unique_ptr<HttpSession> HttpSession::Open(const std::string& agent) {
    void* session = InetApi::Open(agent);
    if (!session)
        return nullptr;
    return std::make_unique<HttpSessionWin32>(Share(session));
}

// The opening's thread is not even started on a thread asked to stop.
bool HttpSession::MayOpenUrl() {
    return !ThreadStop::Requested();
}
