/*
 * Sends a plain http request to a test's local server by rewriting its URL, and keeps the original
 * host in a Host header. A URL with another scheme or without a route stays as it is.
 */
#include "platform/net/win32/ConnectRoutes.h"

#include "tests/support/seams/NetTestSeams.h"

#include <algorithm>
#include <string_view>

void RouteUrl(std::string& url, std::string& headers) {
    constexpr std::string_view kScheme = "http://";
    if (!url.starts_with(kScheme))
        return;
    // Without a slash after the host, find returns npos, and the minimum turns that into the end
    // of the URL.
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
