/*
 * Finds the addresses of a URL's host ahead of the transfer and writes them as one
 * "HOST:PORT:ADDRESS,ADDRESS" entry, the form CURLOPT_RESOLVE takes. LookUpHost has curl's own
 * parser split the URL, passes over address literals and hosts that the tests redirect, and asks
 * NameService about the rest. A default HostLookup comes back when no lookup was made, also for a
 * URL that does not parse; {false, {}} means that the lookup gave no address.
 */
#include "platform/net/HostLookup.h"

#include "platform/net/NameService.h"
#include "platform/net/NetTestSeams.h"

#include <arpa/inet.h>

#include <algorithm>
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
        // The text comes from curl's allocator, so it is copied and given back through curl.free.
        std::string copy(text);
        curl.free(text);
        return copy;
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
    // front() needs a non-empty host, which HostAndPortOf has made sure of.
    return host.front() == '[' || inet_pton(AF_INET, host.c_str(), &ignored) == 1;
}

bool SentElsewhereByTests(const std::string& hostAndPort) {
    const std::vector<std::string> entries = NetTestSeams::ConnectToEntries();
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        // The added colon ends the port, so that "a:80" does not match an entry for "a:8080".
        return entry.starts_with(hostAndPort + ":");
    });
}

std::string ResolveEntry(const std::string& hostAndPort, const std::vector<std::string>& found) {
    std::string entry = hostAndPort + ":";
    for (const std::string& address : found) {
        // Compares positions, not texts: a later duplicate of the first address still gets its
        // comma.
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
    if (SentElsewhereByTests(hostAndPort))
        return {};
    const std::vector<std::string> found = NameService::ResolveForConnection(target->host.c_str());
    if (found.empty())
        return {false, {}};
    return {true, ResolveEntry(hostAndPort, found)};
}
