#include "probe/CIPAddress.h"
#include "tests/support/CannotRun.h"
#include "tests/support/PrivateHost.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The real name service, in private mount and host-name namespaces: the host gets its own
// name and its own /etc/hosts, and, unless the machine's interfaces are wanted, a network
// that holds loopback alone.
namespace {

const char kHostName[] = "pironea-probe";

enum class Network { Private, Machine };

// Dotted addresses of the interfaces that are up and not loopback.
std::vector<std::string> UsableInterfaceAddresses() {
    std::vector<std::string> found;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return found;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET ||
            !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text,
                  sizeof text);
        found.emplace_back(text);
    }
    freeifaddrs(interfaces);
    return found;
}

// Runs in the death test's child: sets up the namespaces, looks up, prints the outcome.
[[noreturn]] void LookUpInPrivateHost(const char* hostsFile, Network network = Network::Private) {
    test_support::EnterPrivateHost(
        CLONE_NEWNS | CLONE_NEWUTS | (network == Network::Private ? CLONE_NEWNET : 0), hostsFile);
    if (sethostname(kHostName, sizeof kHostName - 1) != 0)
        test_support::FailStep("sethostname");
    CIPAddress probe;
    CString address("earlier");
    const BOOL found = probe.GetLocalAddress(address);
    const auto usable = UsableInterfaceAddresses();
    const bool ofInterface =
        std::find(usable.begin(), usable.end(), address.GetString()) != usable.end();
    std::fprintf(stderr, "result=%d address=[%s] interface=%d\n", found, address.GetString(),
                 ofInterface);
    std::exit(0);
}

class LocalLookupInNamespace : public test_support::PrivateHostTest {
protected:
    LocalLookupInNamespace() : PrivateHostTest("--net --mount --uts") {}
};

// Debian's form: the host's own name on 127.0.1.1 first, a real address after it.
TEST_F(LocalLookupInNamespace, SkipsTheLoopbackEntryOfTheHostName) {
    EXPECT_EXIT(LookUpInPrivateHost("127.0.0.1 localhost\n"
                                    "127.0.1.1 pironea-probe\n"
                                    "198.51.100.23 pironea-probe\n"
                                    "203.0.113.5 pironea-probe\n"),
                testing::ExitedWithCode(0), "result=1 address=\\[198\\.51\\.100\\.23\\]");
}

// Only loopback under the name and no other interface: nothing to report, not 127.0.1.1.
TEST_F(LocalLookupInNamespace, FailsWhenOnlyLoopbackIsLeft) {
    EXPECT_EXIT(LookUpInPrivateHost("127.0.0.1 localhost\n127.0.1.1 pironea-probe\n"),
                testing::ExitedWithCode(0), "result=0 address=\\[\\]");
}

// The Debian fault itself: the name yields loopback alone, so an interface of the machine
// speaks for it, as the platform's resolver does.
TEST_F(LocalLookupInNamespace, TakesAnInterfaceAddressWhenTheNameYieldsOnlyLoopback) {
    if (UsableInterfaceAddresses().empty())
        CANNOT_RUN_HERE("the machine has no interface that is up and not loopback");
    EXPECT_EXIT(
        LookUpInPrivateHost("127.0.0.1 localhost\n127.0.1.1 pironea-probe\n", Network::Machine),
        testing::ExitedWithCode(0), "result=1 address=\\[[0-9.]+\\] interface=1");
}

TEST_F(LocalLookupInNamespace, FailsForAnUnknownName) {
    EXPECT_EXIT(LookUpInPrivateHost("127.0.0.1 localhost\n198.51.100.23 another-host\n"),
                testing::ExitedWithCode(0), "result=0 address=\\[\\]");
}

} // namespace
