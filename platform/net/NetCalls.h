#pragma once

#include "platform/net/NameService.h"
#include "platform/net/NetBounds.h"

#include <cstddef>
#include <vector>

// What the network layer takes from outside itself, in a unit of its own that the program
// links as it is: the system's name service and the limits of NetBounds. The tests link one in
// its place that answers as they set (tests/support/seams).
namespace NetCalls {

// SystemNameService's.
bool HostName(char* buffer, std::size_t size);
std::vector<IPv4Address> Resolve(const char* name);
std::vector<IPv4Address> InterfaceAddresses();

// kDefaultNetBounds.
NetBounds Bounds();

} // namespace NetCalls
