/*
 * Forwards the name calls unchanged to SystemNameService and hands out the default bounds;
 * filtering loopback and ending names with zero are left to NameService.
 */
#include "platform/net/NetCalls.h"

#include "platform/net/SystemNameService.h"

bool NetCalls::HostName(char* buffer, std::size_t size) {
    return SystemNameService::HostName(buffer, size);
}

std::vector<IPv4Address> NetCalls::Resolve(const char* name) {
    return SystemNameService::Resolve(name);
}

std::vector<IPv4Address> NetCalls::InterfaceAddresses() {
    return SystemNameService::InterfaceAddresses();
}

NetBounds NetCalls::Bounds() {
    return kDefaultNetBounds;
}
