/*
 * Runs CIPAddress::GetLocalAddress against an injected name service instead of the machine's own.
 * Each table row supplies a host name, the resolver's answer and an interface list, and states the
 * result and text the lookup must leave. One parameterised test handles the rows, and a separate
 * test makes the call on a thread already asked to stop. The injected service outlives the call,
 * so both tests reset it afterwards.
 */
#include "probe/CIPAddress.h"

#include "platform/core/ThreadStop.h"
#include "tests/support/seams/NetTestSeams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Preset in the output string, so an expected "" proves that a failed lookup clears the text and
// does not merely leave it alone.
const std::string kEarlierText = "earlier";

struct LookupCase {
    const char* name;
    std::string hostName;
    std::vector<IPv4Address> resolved; // the resolver's answer for hostName, in its order
    std::vector<IPv4Address> interfaces;
    BOOL result;
    std::string address;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalLookup : public testing::TestWithParam<LookupCase> {
protected:
    // Runs even after a failed expectation, so one row's injected answers cannot reach the next
    // test.
    void TearDown() override { NetTestSeams::Reset(); }
};

TEST_P(LocalLookup, GivesTheFirstUsableAddressOfTheHostName) {
    const LookupCase& c = GetParam();
    NetTestSeams::InjectNameService({c.hostName, c.resolved, c.interfaces});
    CIPAddress probe;
    CString address(kEarlierText);
    EXPECT_EQ(probe.GetLocalAddress(address), c.result);
    EXPECT_EQ(std::string(address.View()), c.address);
}

const std::string kHost = "pironea-host";
const IPv4Address kLan = {192, 168, 1, 20};
const IPv4Address kDebianLoopback = {127, 0, 1, 1};
// Differs from kLan, so the resulting text shows whether the resolver's answer or the interface
// list supplied it.
const IPv4Address kInterface = {192, 0, 2, 44};

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalLookup,
    testing::Values(
        LookupCase{"lan_address", kHost, {kLan}, {}, TRUE, "192.168.1.20"},
        LookupCase{"no_leading_zeros", kHost, {{10, 0, 0, 5}}, {}, TRUE, "10.0.0.5"},
        LookupCase{"longest_text", kHost, {{255, 255, 255, 255}}, {}, TRUE, "255.255.255.255"},
        LookupCase{
            "first_of_several", kHost, {{10, 1, 2, 3}, kLan}, {kInterface}, TRUE, "10.1.2.3"},
        LookupCase{"loopback_entries_skipped",
                   kHost,
                   {{127, 0, 0, 1}, kDebianLoopback, kLan},
                   {kInterface},
                   TRUE,
                   "192.168.1.20"},
        LookupCase{"only_loopback_takes_first_interface",
                   kHost,
                   {kDebianLoopback},
                   {kInterface, kLan},
                   TRUE,
                   "192.0.2.44"},
        LookupCase{"only_loopback_and_no_interface", kHost, {kDebianLoopback}, {}, FALSE, ""},
        LookupCase{"unresolvable_name", kHost, {}, {kInterface}, FALSE, ""},
        LookupCase{
            "host_name_of_255_bytes", std::string(255, 'h'), {kLan}, {}, TRUE, "192.168.1.20"},
        // The name is cut to 255 bytes, and the cut name resolves to nothing.
        LookupCase{"overlong_host_name", std::string(300, 'h'), {kLan}, {}, FALSE, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// A thread asked to stop looks no name up: the lookup fails as a name that does not resolve.
TEST(LocalLookupAfterAStop, LooksNothingUp) {
    // The name would resolve to kLan here, so the failure expected below can come only from the
    // stop.
    NetTestSeams::InjectNameService({kHost, {kLan}, {}});
    BOOL result = TRUE;
    std::string address;
    std::thread([&] {
        // The flag is already true and is bound inside the new thread, leaving the test's own
        // thread unbound.
        ThreadStop::BindToThisThread(std::make_shared<std::atomic<bool>>(true));
        CIPAddress probe;
        CString text(kEarlierText);
        result = probe.GetLocalAddress(text);
        address = text.View();
    }).join();
    NetTestSeams::Reset();
    EXPECT_FALSE(result);
    EXPECT_EQ(address, "");
}

} // namespace
