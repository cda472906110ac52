#include "platform/net/NameService.h"
#include "platform/net/SystemNameService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Winsock 1.1 itself, on names that never leave the machine.
namespace {

TEST(WinsockNameService, ResolvesLocalhostToLoopback) {
    const std::vector<IPv4Address> addresses = SystemNameService::Resolve("localhost");
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), IPv4Address{127, 0, 0, 1}),
              addresses.end());
}

// The layer's rule holds over Winsock too: a loopback answer is never the computer's address.
TEST(WinsockNameService, LoopbackNeverAnswers) {
    for (const IPv4Address& address : NameService::ResolveIPv4("localhost"))
        EXPECT_NE(address[0], 127);
}

TEST(WinsockNameService, HostNameIsTheSystemsAndCutToItsBuffer) {
    char name[256] = {};
    NameService::GetHostName(name, sizeof name);
    EXPECT_FALSE(std::string(name).empty());
    char cut[3] = {'x', 'x', 'x'};
    NameService::GetHostName(cut, sizeof cut);
    EXPECT_EQ(cut[2], '\0');
}

} // namespace
