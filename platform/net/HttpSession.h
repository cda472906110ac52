#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The system's HTTP client under the WinInet calls, which keep the handles, check their
// arguments and map running out of memory (WinInet.cpp). Each backend defines Open and
// MayOpenUrl, and the session and transfer they make.
class HttpSession {
public:
    struct ReadResult {
        std::size_t bytes = 0;
        // False when the read ended early because the transfer failed, stalled, ran out of
        // time or the thread was asked to stop.
        bool clean = true;
    };

    // One URL's response, from its final headers on.
    class Transfer {
    public:
        virtual ~Transfer() = default;
        // Up to `size` body bytes into `buffer`, as InternetReadFile reads them.
        virtual ReadResult Read(char* buffer, std::size_t size) = 0;
    };

    // A session whose requests carry `agent` as their user agent; null when the system's
    // client cannot be had. May throw std::bad_alloc.
    static std::unique_ptr<HttpSession> Open(const std::string& agent);
    // False ends InternetOpenUrl with NULL at once, before anything is done for its URL.
    static bool MayOpenUrl();
    virtual ~HttpSession() = default;

    // The GET that InternetOpenUrl makes; null when the URL cannot be opened. May throw
    // std::bad_alloc.
    virtual std::unique_ptr<Transfer> OpenUrl(const std::string& url) = 0;
};
