#pragma once

#include <chrono>
#include <cstddef>

// Every limit of the HTTP client in one place. The platform's own client waits without end;
// ours must not, or one hung server would stop all checking for good.
struct NetBounds {
    // From the start of a request until the final response's headers, redirects included.
    std::chrono::milliseconds open{30'000};
    // Longest wait for the next body byte during a read.
    std::chrono::milliseconds bodyStall{30'000};
    // Longest whole read, so that a server dripping one byte at a time cannot hold it either.
    std::chrono::milliseconds read{60'000};
};

inline constexpr NetBounds kDefaultNetBounds{};

// Redirects followed per request, as the platform's client does; a longer chain fails to open.
inline constexpr long kMaxRedirects = 5;

// Body bytes held between reads; beyond this the transfer pauses until the next read.
inline constexpr std::size_t kBodyBufferBytes = 16 * 1024;

// Longest wait inside a transfer before the calling thread's stop flag is looked at again.
inline constexpr std::chrono::milliseconds kStopPollInterval{100};
