#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The system's WinInet calls, in standard types for the layer's unit that offers the calls
// under their own names. Handles are the system's, null on failure; each is closed once.
namespace InetApi {

// A session that never uses a proxy, whatever the system's settings.
void* Open(const std::string& agent);

struct Timeouts {
    std::uint32_t connectMs;
    std::uint32_t receiveMs;
};

// A GET past every cache, with `headers` (CR LF lines, may be empty) added to the request.
// Redirects are followed here, `maxRedirects` at most: WinInet's own limit is far higher. Only
// http and https URLs are opened, redirects included.
// Once `stopped` says so, no further request is sent.
void* OpenUrl(void* session, std::string url, const std::string& headers, int maxRedirects,
              Timeouts timeouts, const std::function<bool()>& stopped);

// Waits for body bytes: how many can be read at once, 0 at the body's end; false when the
// transfer failed.
bool Available(void* url, std::uint32_t& bytes);

// Up to `size` bytes; false when the transfer failed.
bool Read(void* url, char* buffer, std::uint32_t size, std::uint32_t& read);

void Close(void* handle);

} // namespace InetApi
