#include "tests/support/seams/NetTestSeams.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;

constexpr NetBounds kBounds{1s, 2s, 3s};

bool SeamsReadAsSet() {
    const std::vector<std::string> entries = NetTestSeams::ConnectToEntries();
    const std::optional<NetTestSeams::FakeNameService> names = NetTestSeams::InjectedNameService();
    return entries.size() == 1 && entries[0] == "checkip.dyndns.com:80:127.0.0.1:8080" && names &&
           names->hostName == "pironea-test" && names->addresses.size() == 1 &&
           NetTestSeams::Bounds().read == kBounds.read;
}

// A stopped worker is detached and may still read the seams on its way out while the process
// runs its static destructors. A function registered with atexit before the seams were first
// used stands in for it: it runs after every static object made later has been destroyed.
TEST(NetTestSeamsDeathTest, StayReadableWhileTheProcessExits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, the seams not yet used
    EXPECT_EXIT(
        {
            std::atexit([] { std::_Exit(SeamsReadAsSet() ? 0 : 3); });
            NetTestSeams::ConnectTo("checkip.dyndns.com:80", 8080);
            NetTestSeams::InjectNameService({"pironea-test", {{192, 168, 1, 20}}, {}});
            NetTestSeams::SetBounds(kBounds);
            if (!SeamsReadAsSet())
                std::_Exit(2);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
