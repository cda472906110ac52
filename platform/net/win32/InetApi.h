#pragma once

#include <cstdint>
#include <string>

// The system's WinInet calls, in standard types for the layer's unit that offers the calls
// under their own names. Handles are the system's, null on failure; each is closed once.
namespace InetApi {

// A session that never uses a proxy, whatever the system's settings.
void* Open(const std::string& agent);

// A GET past every cache, with `headers` (CR LF lines, may be empty) added to the request.
// The time-outs bound its connection, and each receive of it and of its reads.
void* OpenUrl(void* session, const std::string& url, const std::string& headers,
              std::uint32_t connectMs, std::uint32_t receiveMs);

// Up to `size` bytes; false when the transfer failed.
bool Read(void* url, char* buffer, std::uint32_t size, std::uint32_t& read);

void Close(void* handle);

} // namespace InetApi
