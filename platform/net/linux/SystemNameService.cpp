/*
 * Answers name and interface queries through the system's resolver and interface list, keeping
 * IPv4 only. A failed query and one that finds nothing both give an empty list.
 */
#include "platform/net/SystemNameService.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

IPv4Address ToAddress(const sockaddr* address) {
    IPv4Address bytes{};
    std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in*>(address)->sin_addr,
                bytes.size());
    return bytes;
}

} // namespace

std::vector<IPv4Address> SystemNameService::Resolve(const char* name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM; // one entry per address, not one per socket type
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0)
        return {};
    // Takes ownership only after success, so the list is freed even if push_back throws.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, &freeaddrinfo);
    std::vector<IPv4Address> addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr)
            addresses.push_back(ToAddress(entry->ai_addr));
    }
    return addresses;
}

std::vector<IPv4Address> SystemNameService::InterfaceAddresses() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return {};
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(interfaces, &freeifaddrs);
    std::vector<IPv4Address> addresses;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        const bool usable = (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK);
        // An interface without an address has a null ifa_addr, so that is tested before the
        // family. One with two IPv4 addresses is listed twice and adds both.
        if (usable && entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET)
            addresses.push_back(ToAddress(entry->ifa_addr));
    }
    return addresses;
}

bool SystemNameService::HostName(char* buffer, std::size_t size) {
    return gethostname(buffer, size) == 0;
}
