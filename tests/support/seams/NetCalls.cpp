/*
 * Answers the network layer's questions about names and addresses from the injected fake when
 * there is one, and from the system's name service otherwise. Each call works on its own copy of
 * the fake, so a change made meanwhile on another thread does not disturb it.
 */
#include "platform/net/NetCalls.h"

#include "platform/net/SystemNameService.h"
#include "tests/support/seams/NetTestSeams.h"

#include <cstring>

bool NetCalls::HostName(char* buffer, std::size_t size) {
    const auto fake = NetTestSeams::InjectedNameService();
    if (!fake)
        return SystemNameService::HostName(buffer, size);
    std::strncpy(buffer, fake->hostName.c_str(), size);
    return true;
}

std::vector<IPv4Address> NetCalls::Resolve(const char* name) {
    const auto fake = NetTestSeams::InjectedNameService();
    if (!fake)
        return SystemNameService::Resolve(name);
    // The comparison is exact, letter case included; a name that differs gets an empty list.
    return fake->hostName == name ? fake->addresses : std::vector<IPv4Address>();
}

std::vector<IPv4Address> NetCalls::InterfaceAddresses() {
    const auto fake = NetTestSeams::InjectedNameService();
    return fake ? fake->interfaceAddresses : SystemNameService::InterfaceAddresses();
}

NetBounds NetCalls::Bounds() {
    return NetTestSeams::Bounds();
}
