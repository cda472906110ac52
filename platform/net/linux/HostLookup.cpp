#include "platform/net/linux/HostLookup.h"

#include "platform/core/ThreadStop.h"
#include "platform/net/linux/ConnectRoutes.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

struct HostAndPort {
    std::string host;
    std::string port;
};

// The host and port curl takes from `url`, parsed as CURLOPT_URL parses it.
std::optional<HostAndPort> HostAndPortOf(const CurlLibrary& curl, const std::string& url) {
    const std::unique_ptr<CURLU, decltype(curl.url_cleanup)> parsed(curl.url(), curl.url_cleanup);
    if (!parsed || curl.url_set(parsed.get(), CURLUPART_URL, url.c_str(),
                                CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    const auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
        char* text = nullptr;
        if (curl.url_get(parsed.get(), which, &text, flags) != CURLUE_OK || !text)
            return std::nullopt;
        // Freed also when the copy runs out of memory.
        const std::unique_ptr<char, decltype(curl.free)> owned(text, curl.free);
        return std::string(text);
    };
    auto host = part(CURLUPART_HOST, 0);
    auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!host || !port || host->empty())
        return std::nullopt;
    return HostAndPort{std::move(*host), std::move(*port)};
}

// curl connects to an address without looking it up; an IPv6 one comes in brackets.
bool IsAddress(const std::string& host) {
    in_addr ignored{};
    return host.front() == '[' || inet_pton(AF_INET, host.c_str(), &ignored) == 1;
}

std::string NumericText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* bytes =
        address->sa_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
    return inet_ntop(address->sa_family, bytes, text, sizeof text) ? text : "";
}

// The addresses to connect to `name` at, IPv4 and IPv6, loopback included, in the resolver's
// order, as numeric texts; empty when it does not resolve, and at once on a thread asked to
// stop.
std::vector<std::string> ConnectionAddresses(const char* name) {
    if (ThreadStop::Requested())
        return {};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM; // one entry per address, not one per socket type
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0)
        return {};
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, &freeaddrinfo);
    std::vector<std::string> addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        const bool known = entry->ai_family == AF_INET || entry->ai_family == AF_INET6;
        if (known && entry->ai_addr)
            addresses.push_back(NumericText(entry->ai_addr));
    }
    std::erase(addresses, std::string());
    return addresses;
}

std::string ResolveEntry(const std::string& hostAndPort, const std::vector<std::string>& found) {
    std::string entry = hostAndPort + ":";
    for (const std::string& address : found) {
        if (&address != &found.front())
            entry += ',';
        entry += address.find(':') == std::string::npos ? address : "[" + address + "]";
    }
    return entry;
}

} // namespace

HostLookup LookUpHost(const CurlLibrary& curl, const std::string& url) {
    const std::optional<HostAndPort> target = HostAndPortOf(curl, url);
    if (!target || IsAddress(target->host))
        return {};
    const std::string hostAndPort = target->host + ":" + target->port;
    if (ConnectRouted(hostAndPort))
        return {};
    const std::vector<std::string> found = ConnectionAddresses(target->host.c_str());
    if (found.empty())
        return {false, {}};
    return {true, ResolveEntry(hostAndPort, found)};
}
