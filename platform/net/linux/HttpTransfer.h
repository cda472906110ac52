#pragma once

#include "platform/net/HttpSession.h"
#include "platform/net/linux/FinalHeadWatch.h"
#include "platform/net/NetBounds.h"
#include "platform/net/linux/CurlLibrary.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

// One GET through curl's multi interface, driven here so that every wait is bounded and gives
// way to the calling thread's stop flag. Direct (never a proxy), past any cache.
class HttpTransfer {
public:
    HttpTransfer();
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // libcurl loaded and set up, once for the process; false when either failed.
    static bool LibraryReady();

    // True once the final response's headers have arrived, whatever its status. False when the
    // host's name does not resolve, the request failed, took longer than the open bound, or the
    // thread was asked to stop; on a thread asked to stop before or during the call, no further
    // name lookup or connection is started. The host is looked up on the calling thread, for as
    // long as the resolver's own time-outs allow, and that time counts towards the open bound.
    bool Open(const std::string& url, const std::string& agent);

    using ReadResult = HttpSession::ReadResult;
    // Up to `size` body bytes into `buffer`; returns once they arrived or the body ended.
    ReadResult Read(char* buffer, std::size_t size);

private:
    using Clock = std::chrono::steady_clock;

    bool Configure(const std::string& url, const std::string& agent);
    bool SetOptions(const std::string& url, const std::string& agent);
    void Drive(Clock::time_point deadline, const std::function<bool()>& enough);
    void Perform();
    void Wait(Clock::duration limit);
    void Fail(CURLcode result);
    std::size_t TakeBuffered(char* buffer, std::size_t size);

    static int OnResolverStart(void* resolverState, void* reserved, void* self);
    static curl_socket_t OnOpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static std::size_t OnHeader(char* data, std::size_t unit, std::size_t count, void* self);
    static std::size_t OnBody(char* data, std::size_t unit, std::size_t count, void* self);

    const CurlLibrary* m_curl;
    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    bool m_added = false;
    curl_slist* m_requestHeaders = nullptr;
    curl_slist* m_connectTo = nullptr;
    curl_slist* m_resolve = nullptr; // the URL's host, looked up on this thread
    NetBounds m_bounds;
    FinalHeadWatch m_head;
    std::string m_body; // arrived, not yet read
    bool m_paused = false;
    bool m_done = false;
    CURLcode m_result = CURLE_OK;
};
