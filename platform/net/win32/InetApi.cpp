#include "platform/net/win32/InetApi.h"

#include "platform/core/win32/WindowsApi.h"

#include <wininet.h>

namespace {

// Windows' own calls, named apart from the calls of the same names that the layer offers
// (WinInet.h): the two differ only in their linkage.
const auto SystemReadFile = &::InternetReadFile;
const auto SystemCloseHandle = &::InternetCloseHandle;

// Both, as the Linux client sends them, for caches that know only one.
constexpr std::string_view kNoCache = "Cache-Control: no-cache\r\nPragma: no-cache\r\n";

void SetTimeout(HINTERNET handle, DWORD option, DWORD milliseconds) {
    InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
}

DWORD StatusCode(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    return HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                          nullptr)
               ? status
               : 0;
}

bool IsRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The redirect's target, made absolute against `base`; empty when there is none.
std::string Location(HINTERNET request, const std::string& base) {
    char location[INTERNET_MAX_URL_LENGTH];
    DWORD size = sizeof location;
    if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location, &size, nullptr))
        return {};
    char absolute[INTERNET_MAX_URL_LENGTH];
    DWORD length = sizeof absolute;
    if (!InternetCombineUrlA(base.c_str(), location, absolute, &length, ICU_NO_ENCODE))
        return {};
    return std::string(absolute, length);
}

// Only the schemes the Linux client allows, for the first request and every redirect alike.
bool IsWebUrl(const std::string& url) {
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof parts;
    return InternetCrackUrlA(url.c_str(), 0, 0, &parts) &&
           (parts.nScheme == INTERNET_SCHEME_HTTP || parts.nScheme == INTERNET_SCHEME_HTTPS);
}

// Wine takes the receive time-out from the request's own handle only, and InternetOpenUrl
// sends the request as it makes it: the handle gets it as soon as it exists. The time-out
// travels as the call's context.
void CALLBACK OnStatus(HINTERNET, DWORD_PTR receiveMs, DWORD status, void* information,
                       DWORD /*length*/) {
    if (status != INTERNET_STATUS_HANDLE_CREATED || !information)
        return;
    const auto* created = static_cast<const INTERNET_ASYNC_RESULT*>(information);
    const auto handle = reinterpret_cast<HINTERNET>(created->dwResult);
    SetTimeout(handle, INTERNET_OPTION_SEND_TIMEOUT, static_cast<DWORD>(receiveMs));
    SetTimeout(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, static_cast<DWORD>(receiveMs));
}

} // namespace

void* InetApi::Open(const std::string& agent) {
    return InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
}

void* InetApi::OpenUrl(void* session, std::string url, const std::string& headers, int maxRedirects,
                       Timeouts timeouts, const std::function<bool()>& stopped) {
    // Set on the session, they reach each request's connection before it is made.
    SetTimeout(session, INTERNET_OPTION_CONNECT_TIMEOUT, timeouts.connectMs);
    SetTimeout(session, INTERNET_OPTION_SEND_TIMEOUT, timeouts.receiveMs);
    SetTimeout(session, INTERNET_OPTION_RECEIVE_TIMEOUT, timeouts.receiveMs);
    constexpr DWORD kFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                             INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES |
                             INTERNET_FLAG_NO_AUTH | INTERNET_FLAG_NO_AUTO_REDIRECT;
    InternetSetStatusCallbackA(session, OnStatus);
    const std::string allHeaders = headers + std::string(kNoCache);
    for (int redirects = 0;; ++redirects) {
        if (!IsWebUrl(url))
            return nullptr;
        HINTERNET request =
            InternetOpenUrlA(session, url.c_str(), allHeaders.c_str(),
                             static_cast<DWORD>(allHeaders.size()), kFlags, timeouts.receiveMs);
        if (!request || !IsRedirect(StatusCode(request)))
            return request;
        url = Location(request, url);
        SystemCloseHandle(request);
        if (url.empty() || redirects == maxRedirects || stopped())
            return nullptr;
    }
}

bool InetApi::Available(void* url, std::uint32_t& bytes) {
    DWORD available = 0;
    const bool done = InternetQueryDataAvailable(url, &available, 0, 0) != FALSE;
    bytes = available;
    return done;
}

bool InetApi::Read(void* url, char* buffer, std::uint32_t size, std::uint32_t& read) {
    DWORD got = 0;
    const bool done = SystemReadFile(url, buffer, size, &got) != FALSE;
    read = got;
    return done;
}

void InetApi::Close(void* handle) {
    if (handle)
        SystemCloseHandle(handle);
}
