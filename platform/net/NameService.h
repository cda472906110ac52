#pragma once

#include <array>
#include <string>
#include <vector>

// An IPv4 address as four bytes in network order.
using IPv4Address = std::array<unsigned char, 4>;

// The computer's name service, standing in for the platform's sockets interface.
namespace NameService {

// The computer's own host name into `buffer`, always zero-terminated within `size` bytes.
void GetHostName(char* buffer, int size);

// The IPv4 addresses of `name` in the resolver's order; empty when it does not resolve.
// As on the platform, the answer never holds loopback: 127.0.0.0/8 entries are left out, and
// a name that yields nothing else (Debian maps the host's own name to 127.0.1.1) answers with
// the addresses of the interfaces that are up and not loopback, which may be none. Empty at
// once on a thread asked to stop (ThreadStop), which looks nothing up.
// Throws CMemoryException when memory runs out.
std::vector<IPv4Address> ResolveIPv4(const char* name);

// The addresses to connect to `name` at, IPv4 and IPv6, loopback included, in the resolver's
// order, as numeric texts ("192.0.2.1", "2001:db8::1"); empty when it does not resolve, and at
// once on a thread asked to stop. Bounded by the resolver's own time-outs. Throws
// std::bad_alloc when memory runs out.
std::vector<std::string> ResolveForConnection(const char* name);

} // namespace NameService
