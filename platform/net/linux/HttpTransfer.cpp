#include "platform/net/linux/HttpTransfer.h"

#include "platform/core/ThreadStop.h"
#include "platform/net/linux/ConnectRoutes.h"
#include "platform/net/linux/HostLookup.h"
#include "platform/net/NetCalls.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

namespace {

// Leaves `list` as it was when curl has no memory for the line.
bool Append(const CurlLibrary& curl, curl_slist*& list, const std::string& line) {
    curl_slist* const longer = curl.slist_append(list, line.c_str());
    if (!longer)
        return false;
    list = longer;
    return true;
}

} // namespace

bool HttpTransfer::LibraryReady() {
    return CurlLibrary::Get() != nullptr;
}

HttpTransfer::HttpTransfer() : m_curl(CurlLibrary::Get()) {}

HttpTransfer::~HttpTransfer() {
    if (!m_curl)
        return;
    if (m_added)
        m_curl->multi_remove_handle(m_multi, m_easy); // closes an unfinished connection
    if (m_easy)
        m_curl->easy_cleanup(m_easy);
    if (m_multi)
        m_curl->multi_cleanup(m_multi);
    m_curl->slist_free_all(m_requestHeaders);
    m_curl->slist_free_all(m_connectTo);
    m_curl->slist_free_all(m_resolve);
}

bool HttpTransfer::Open(const std::string& url, const std::string& agent) {
    m_bounds = NetCalls::Bounds();
    const Clock::time_point deadline = Clock::now() + m_bounds.open;
    // A stopped thread starts nothing: no name lookup, no connection, no request.
    if (ThreadStop::Requested() || !Configure(url, agent))
        return false;
    Drive(deadline, [this] { return m_head.Complete(); });
    return m_head.Complete() || (m_done && m_result == CURLE_OK);
}

HttpTransfer::ReadResult HttpTransfer::Read(char* buffer, std::size_t size) {
    const Clock::time_point end = Clock::now() + m_bounds.read;
    Clock::time_point lastByte = Clock::now();
    ReadResult result;
    result.bytes = TakeBuffered(buffer, size);
    while (result.bytes < size) {
        Drive(std::min(end, lastByte + m_bounds.bodyStall), [this] { return !m_body.empty(); });
        if (m_body.empty())
            break;
        result.bytes += TakeBuffered(buffer + result.bytes, size - result.bytes);
        lastByte = Clock::now();
    }
    result.clean = result.bytes == size || (m_done && m_result == CURLE_OK);
    return result;
}

bool HttpTransfer::Configure(const std::string& url, const std::string& agent) {
    if (!m_curl)
        return false;
    const HostLookup host = LookUpHost(*m_curl, url);
    if (!host.found ||
        (!host.resolveEntry.empty() && !Append(*m_curl, m_resolve, host.resolveEntry)))
        return false;
    m_easy = m_curl->easy_init();
    m_multi = m_curl->multi_init();
    if (!m_easy || !m_multi)
        return false;
    // Neither a cache on the way nor the server may answer from a stored copy.
    if (!Append(*m_curl, m_requestHeaders, "Cache-Control: no-cache") ||
        !Append(*m_curl, m_requestHeaders, "Pragma: no-cache"))
        return false;
    if (!AddConnectRoutes(*m_curl, m_connectTo))
        return false;
    if (!SetOptions(url, agent))
        return false;
    m_added = m_curl->multi_add_handle(m_multi, m_easy) == CURLM_OK;
    return m_added;
}

bool HttpTransfer::SetOptions(const std::string& url, const std::string& agent) {
    CURL* const easy = m_easy;
    const auto set = m_curl->easy_setopt;
    // An empty proxy and a no-proxy list of "*" keep the environment's proxy variables out.
    // Without signals a worker thread is safe; with quick exit a hung name lookup is left
    // behind on close instead of waited for.
    return set(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
           set(easy, CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK &&
           set(easy, CURLOPT_PROXY, "") == CURLE_OK &&
           set(easy, CURLOPT_NOPROXY, "*") == CURLE_OK &&
           set(easy, CURLOPT_HTTPHEADER, m_requestHeaders) == CURLE_OK &&
           set(easy, CURLOPT_CONNECT_TO, m_connectTo) == CURLE_OK &&
           set(easy, CURLOPT_RESOLVE, m_resolve) == CURLE_OK &&
           set(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
           set(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
           set(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
           set(easy, CURLOPT_RESOLVER_START_FUNCTION, &HttpTransfer::OnResolverStart) == CURLE_OK &&
           set(easy, CURLOPT_OPENSOCKETFUNCTION, &HttpTransfer::OnOpenSocket) == CURLE_OK &&
           set(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
           set(easy, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
           set(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader) == CURLE_OK &&
           set(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
           set(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody) == CURLE_OK &&
           set(easy, CURLOPT_WRITEDATA, this) == CURLE_OK;
}

// Lets curl move data until `enough` holds, the transfer ends, the deadline passes or the
// thread is asked to stop.
void HttpTransfer::Drive(Clock::time_point deadline, const std::function<bool()>& enough) {
    for (;;) {
        Perform();
        if (enough() || m_done || ThreadStop::Requested())
            return;
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return;
        Wait(std::min<Clock::duration>(deadline - now, kStopPollInterval));
    }
}

void HttpTransfer::Perform() {
    if (m_done)
        return;
    int running = 0;
    if (m_curl->multi_perform(m_multi, &running) != CURLM_OK) {
        Fail(CURLE_RECV_ERROR);
        return;
    }
    int queued = 0;
    while (const CURLMsg* message = m_curl->multi_info_read(m_multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            m_done = true;
            m_result = message->data.result;
        }
    }
}

void HttpTransfer::Wait(Clock::duration limit) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(limit).count();
    if (m_curl->multi_poll(m_multi, nullptr, 0, static_cast<int>(milliseconds), nullptr) !=
        CURLM_OK)
        Fail(CURLE_RECV_ERROR);
}

void HttpTransfer::Fail(CURLcode result) {
    m_done = true;
    m_result = result;
}

std::size_t HttpTransfer::TakeBuffered(char* buffer, std::size_t size) {
    const std::size_t count = std::min(size, m_body.size());
    if (count > 0)
        std::memcpy(buffer, m_body.data(), count);
    m_body.erase(0, count);
    if (m_paused && m_body.empty()) {
        m_paused = false;
        // May hand over the held-back data at once, through OnBody.
        if (m_curl->easy_pause(m_easy, CURLPAUSE_CONT) != CURLE_OK)
            Fail(CURLE_RECV_ERROR);
    }
    return count;
}

// The stop is looked at again right before each name lookup and each connection that curl
// starts within one step of the transfer (a redirect followed, a second address tried), so
// that a stop raised meanwhile lets nothing more leave.
int HttpTransfer::OnResolverStart(void*, void*, void*) {
    return ThreadStop::Requested() ? 1 : 0;
}

curl_socket_t HttpTransfer::OnOpenSocket(void*, curlsocktype, curl_sockaddr* address) {
    if (ThreadStop::Requested())
        return CURL_SOCKET_BAD;
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

std::size_t HttpTransfer::OnHeader(char* data, std::size_t unit, std::size_t count, void* self) {
    const std::size_t bytes = unit * count;
    static_cast<HttpTransfer*>(self)->m_head.AddLine(std::string_view(data, bytes));
    return bytes;
}

std::size_t HttpTransfer::OnBody(char* data, std::size_t unit, std::size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    const std::size_t bytes = unit * count;
    // A large body is never held whole: the transfer waits until a read makes room.
    if (!transfer.m_body.empty() && transfer.m_body.size() + bytes > kBodyBufferBytes) {
        transfer.m_paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    try {
        transfer.m_body.append(data, bytes);
    } catch (const std::bad_alloc&) {
        return 0; // fails the transfer
    }
    return bytes;
}
