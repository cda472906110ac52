#include "platform/net/NameService.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ThreadStop.h"
#include "platform/net/NetTestSeams.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

IPv4Address ToAddress(const sockaddr* address) {
    IPv4Address bytes{};
    std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in*>(address)->sin_addr,
                bytes.size());
    return bytes;
}

using AddressList = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

// The resolver's answer for `name` in `family`, one entry per address; null when it has none.
AddressList Lookup(const char* name, int family) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM; // one entry per address, not one per socket type
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0)
        found = nullptr;
    return AddressList(found, &freeaddrinfo);
}

std::vector<IPv4Address> SystemResolve(const char* name) {
    const AddressList found = Lookup(name, AF_INET);
    std::vector<IPv4Address> addresses;
    for (const addrinfo* entry = found.get(); entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr)
            addresses.push_back(ToAddress(entry->ai_addr));
    }
    return addresses;
}

std::string NumericText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* bytes =
        address->sa_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
    return inet_ntop(address->sa_family, bytes, text, sizeof text) ? text : "";
}

std::vector<IPv4Address> SystemInterfaceAddresses() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return {};
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(interfaces, &freeifaddrs);
    std::vector<IPv4Address> addresses;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        const bool usable = (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK);
        if (usable && entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET)
            addresses.push_back(ToAddress(entry->ifa_addr));
    }
    return addresses;
}

bool IsLoopback(const IPv4Address& address) {
    return address[0] == 127;
}

std::vector<IPv4Address> WithoutLoopback(std::vector<IPv4Address> addresses) {
    std::erase_if(addresses, IsLoopback);
    return addresses;
}

} // namespace

void NameService::GetHostName(char* buffer, int size) {
    if (size <= 0)
        return;
    const auto bytes = static_cast<std::size_t>(size);
    if (const auto fake = NetTestSeams::InjectedNameService())
        std::strncpy(buffer, fake->hostName.c_str(), bytes);
    else if (gethostname(buffer, bytes) != 0)
        buffer[0] = '\0';
    buffer[size - 1] = '\0'; // a name that filled the buffer is cut, never left open
}

std::vector<IPv4Address> NameService::ResolveIPv4(const char* name) {
    // A stopped thread sends no query.
    if (!name || ThreadStop::Requested())
        return {};
    try {
        const auto fake = NetTestSeams::InjectedNameService();
        const std::vector<IPv4Address> answer =
            fake ? (fake->hostName == name ? fake->addresses : std::vector<IPv4Address>())
                 : SystemResolve(name);
        if (answer.empty())
            return {};
        std::vector<IPv4Address> addresses = WithoutLoopback(answer);
        if (!addresses.empty())
            return addresses;
        return WithoutLoopback(fake ? fake->interfaceAddresses : SystemInterfaceAddresses());
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

std::vector<std::string> NameService::ResolveForConnection(const char* name) {
    if (!name || ThreadStop::Requested())
        return {};
    const AddressList found = Lookup(name, AF_UNSPEC);
    std::vector<std::string> addresses;
    for (const addrinfo* entry = found.get(); entry; entry = entry->ai_next) {
        const bool known = entry->ai_family == AF_INET || entry->ai_family == AF_INET6;
        if (known && entry->ai_addr)
            addresses.push_back(NumericText(entry->ai_addr));
    }
    std::erase(addresses, std::string());
    return addresses;
}
