#include "platform/net/WinInet.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ThreadStop.h"
#include "platform/net/NetTestSeams.h"
#include "platform/net/win32/InetApi.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A handle of the system's, closed when its last user goes: a call given up on may still be
// blocked in WinInet on its own thread. A request keeps its session open.
class SystemHandle {
public:
    SystemHandle(void* handle, std::shared_ptr<SystemHandle> parent)
        : m_handle(handle), m_parent(std::move(parent)) {}
    ~SystemHandle() { InetApi::Close(m_handle); }
    SystemHandle(const SystemHandle&) = delete;
    SystemHandle& operator=(const SystemHandle&) = delete;

    void* Get() const { return m_handle; }

private:
    void* m_handle;
    std::shared_ptr<SystemHandle> m_parent;
};

template <typename Result> struct Call {
    std::mutex mutex;
    std::condition_variable finished;
    std::optional<Result> result;
    bool givenUp = false;
};

// WinInet's calls block and cannot be told to stop, so each runs on a thread of its own while
// the caller waits until `deadline`, looking at its stop flag as it goes. Empty when the caller
// gave up; the call then ends on WinInet's own time-outs, and `discard` drops its result.
template <typename Result, typename Work, typename Discard>
std::optional<Result> RunBounded(Work work, Discard discard, Clock::time_point deadline) {
    auto call = std::make_shared<Call<Result>>();
    try {
        std::thread([call, work = std::move(work), discard = std::move(discard)] {
            Result result = work();
            std::lock_guard lock(call->mutex);
            if (call->givenUp)
                discard(result);
            else
                call->result = std::move(result);
            call->finished.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    std::unique_lock lock(call->mutex);
    while (!call->result) {
        const Clock::time_point now = Clock::now();
        if (ThreadStop::Requested() || now >= deadline) {
            call->givenUp = true;
            return std::nullopt;
        }
        call->finished.wait_until(lock, std::min(deadline, now + kStopPollInterval));
    }
    return std::move(call->result);
}

std::uint32_t Milliseconds(std::chrono::milliseconds duration) {
    return static_cast<std::uint32_t>(std::clamp<std::chrono::milliseconds::rep>(
        duration.count(), 1, std::numeric_limits<std::uint32_t>::max()));
}

// Test seam: a URL whose host and port have an entry goes to the entry's address, and its
// request keeps the original Host header.
void ApplyConnectTo(std::string& url, std::string& headers) {
    constexpr std::string_view kScheme = "http://";
    if (!url.starts_with(kScheme))
        return;
    const std::size_t pathStart = std::min(url.find('/', kScheme.size()), url.size());
    const std::string authority = url.substr(kScheme.size(), pathStart - kScheme.size());
    const std::string hostAndPort =
        authority.find(':') == std::string::npos ? authority + ":80" : authority;
    for (const std::string& entry : NetTestSeams::ConnectToEntries()) {
        if (!entry.starts_with(hostAndPort + ":"))
            continue;
        const std::string path = pathStart < url.size() ? url.substr(pathStart) : "/";
        url = std::string(kScheme) + entry.substr(hostAndPort.size() + 1) + path;
        headers = "Host: " + authority + "\r\n";
        return;
    }
}

// Every HINTERNET points at one of these, so that InternetCloseHandle can close either kind.
class InternetHandle {
public:
    virtual ~InternetHandle() = default;
};

class SessionHandle final : public InternetHandle {
public:
    explicit SessionHandle(void* session) : system(std::make_shared<SystemHandle>(session, nullptr)) {}
    std::shared_ptr<SystemHandle> system;
};

class UrlHandle final : public InternetHandle {
public:
    explicit UrlHandle(std::shared_ptr<SystemHandle> url) : system(std::move(url)) {}
    std::shared_ptr<SystemHandle> system;
    // A read given up on leaves the transfer at an unknown point.
    bool broken = false;
};

template <typename Kind> Kind* As(HINTERNET handle) {
    return dynamic_cast<Kind*>(static_cast<InternetHandle*>(handle));
}

struct ReadResult {
    std::string bytes;
    bool clean = false;
};

} // namespace

HINTERNET InternetOpen(const char* agent, DWORD /*accessType*/, const char* /*proxy*/,
                       const char* /*proxyBypass*/, DWORD /*flags*/) {
    if (NetTestSeams::TakeSessionFailure())
        return nullptr;
    try {
        void* session = InetApi::Open(agent ? agent : "");
        if (!session)
            return nullptr;
        auto handle = std::make_unique<SessionHandle>(session);
        return handle.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

HINTERNET InternetOpenUrl(HINTERNET internet, const char* url, const char* /*headers*/,
                          DWORD /*headersLength*/, DWORD /*flags*/, DWORD_PTR /*context*/) {
    const SessionHandle* session = As<SessionHandle>(internet);
    if (!session || !url)
        return nullptr;
    if (NetTestSeams::TakeOpenUrlThrow())
        throw CMemoryException();
    try {
        const NetBounds bounds = NetTestSeams::Bounds();
        std::string target = url;
        std::string headers;
        ApplyConnectTo(target, headers);
        std::shared_ptr<SystemHandle> parent = session->system;
        const std::optional<void*> opened = RunBounded<void*>(
            [parent, target, headers, bounds] {
                return InetApi::OpenUrl(parent->Get(), target, headers, Milliseconds(bounds.open),
                                        Milliseconds(bounds.bodyStall));
            },
            [](void* late) { InetApi::Close(late); }, Clock::now() + bounds.open);
        if (!opened || !*opened)
            return nullptr;
        auto handle = std::make_unique<UrlHandle>(std::make_shared<SystemHandle>(*opened, parent));
        return handle.release();
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD bytesToRead, DWORD* bytesRead) {
    if (bytesRead)
        *bytesRead = 0;
    UrlHandle* url = As<UrlHandle>(file);
    if (!url || url->broken || (!buffer && bytesToRead > 0))
        return FALSE;
    try {
        // The bytes land in a buffer of the call's own: a read given up on may still fill it.
        std::shared_ptr<SystemHandle> system = url->system;
        const std::optional<ReadResult> result = RunBounded<ReadResult>(
            [system, bytesToRead] {
                ReadResult read;
                read.bytes.resize(bytesToRead);
                std::uint32_t got = 0;
                read.clean = InetApi::Read(system->Get(), read.bytes.data(), bytesToRead, got);
                read.bytes.resize(got);
                return read;
            },
            [](const ReadResult&) {}, Clock::now() + NetTestSeams::Bounds().read);
        if (!result) {
            url->broken = true;
            return FALSE;
        }
        if (!result->bytes.empty())
            std::memcpy(buffer, result->bytes.data(), result->bytes.size());
        if (bytesRead)
            *bytesRead = static_cast<DWORD>(result->bytes.size());
        return result->clean ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

BOOL InternetCloseHandle(HINTERNET handle) {
    if (!handle)
        return FALSE;
    delete static_cast<InternetHandle*>(handle);
    return TRUE;
}
