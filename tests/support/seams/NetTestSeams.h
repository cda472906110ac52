#pragma once

#include "platform/net/NameService.h"
#include "platform/net/NetBounds.h"

#include <optional>
#include <string>
#include <vector>

// What the tests' NetCalls unit answers the network layer with. Process-wide and thread-safe,
// because the code under test may run on a worker thread, and readable until the process has
// ended. Reset() restores the real behaviour.
namespace NetTestSeams {

// Connections meant for `hostAndPort` (e.g. "checkip.dyndns.com:80") go to
// 127.0.0.1:`localPort` instead; the request keeps its URL and its Host header.
void ConnectTo(const std::string& hostAndPort, int localPort);

// Replaces the client's time limits, so that a test of a silent server takes a second.
void SetBounds(const NetBounds& bounds);

// The name service's answers for a test.
struct FakeNameService {
    std::string hostName;
    // The resolver's answer for `hostName`, in its order; empty: it does not resolve. No other
    // name resolves.
    std::vector<IPv4Address> addresses;
    // Addresses of the interfaces that are up and not loopback.
    std::vector<IPv4Address> interfaceAddresses;
};
void InjectNameService(const FakeNameService& fake);

void Reset();

// Read by the tests' NetCalls.
std::vector<std::string> ConnectToEntries(); // in curl's HOST:PORT:CONNECT-HOST:CONNECT-PORT form
NetBounds Bounds();
std::optional<FakeNameService> InjectedNameService();

} // namespace NetTestSeams
