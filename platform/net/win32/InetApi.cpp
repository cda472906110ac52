#include "platform/net/win32/InetApi.h"

#include "platform/core/win32/WindowsApi.h"

#include <wininet.h>

namespace {

void SetTimeout(HINTERNET handle, DWORD option, DWORD milliseconds) {
    InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
}

} // namespace

void* InetApi::Open(const std::string& agent) {
    return InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
}

void* InetApi::OpenUrl(void* session, const std::string& url, const std::string& headers,
                       std::uint32_t connectMs, std::uint32_t receiveMs) {
    // Set on the session, they reach the request's connection before it is made.
    SetTimeout(session, INTERNET_OPTION_CONNECT_TIMEOUT, connectMs);
    SetTimeout(session, INTERNET_OPTION_SEND_TIMEOUT, receiveMs);
    SetTimeout(session, INTERNET_OPTION_RECEIVE_TIMEOUT, receiveMs);
    constexpr DWORD kFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                             INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI |
                             INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTH;
    return InternetOpenUrlA(session, url.c_str(), headers.empty() ? nullptr : headers.c_str(),
                            static_cast<DWORD>(headers.size()), kFlags, 0);
}

bool InetApi::Read(void* url, char* buffer, std::uint32_t size, std::uint32_t& read) {
    DWORD got = 0;
    const bool done = InternetReadFile(url, buffer, size, &got) != FALSE;
    read = got;
    return done;
}

void InetApi::Close(void* handle) {
    if (handle)
        InternetCloseHandle(handle);
}
