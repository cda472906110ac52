#pragma once

#include "platform/core/WinDef.h"

// HTTP client with the WinInet calls that the probe makes: over libcurl on Linux, over the
// system's own WinInet on Windows. Synchronous; every handle must be closed with
// InternetCloseHandle. Every wait is bounded (NetBounds.h) and ends early once
// ThreadStop::Requested() holds for the calling thread.
using HINTERNET = void*;

inline constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
inline constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;

// A client instance whose requests carry `agent` as their user agent. Only direct access is
// offered: no proxy is ever used, whatever the environment says. NULL on failure.
HINTERNET InternetOpen(const char* agent, DWORD accessType, const char* proxy,
                       const char* proxyBypass, DWORD flags);

// A GET of `url` that bypasses caches. Returns the response handle once the final response's
// headers have arrived, whatever its status; NULL when the URL cannot be opened. Redirects are
// followed, kMaxRedirects at most. On a thread asked to stop, NULL at once: no name is looked
// up, no connection made, no request sent. Throws CMemoryException when memory runs out.
HINTERNET InternetOpenUrl(HINTERNET internet, const char* url, const char* headers,
                          DWORD headersLength, DWORD flags, DWORD_PTR context);

// One read of up to `bytesToRead` body bytes: returns when that many have arrived, the body
// ended or the transfer failed. FALSE when it ended early (failure, stall, time-out, stop);
// `*bytesRead` counts what arrived either way.
BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD bytesToRead, DWORD* bytesRead);

BOOL InternetCloseHandle(HINTERNET handle);
