#pragma once

#include "platform/net/NameService.h"

#include <cstddef>
#include <vector>

// The system's own name service, below the rules that NameService keeps on every system.
namespace SystemNameService {

// False when the system cannot tell; the name may then be cut without its zero byte.
bool HostName(char* buffer, std::size_t size);
// Every IPv4 address of `name` in the resolver's order, loopback too.
std::vector<IPv4Address> Resolve(const char* name);
// The addresses of the interfaces that are up and not loopback.
std::vector<IPv4Address> InterfaceAddresses();

} // namespace SystemNameService
