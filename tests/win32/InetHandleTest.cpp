#include "tests/support/seams/NetTestSeams.h"
#include "platform/net/WinInet.h"
#include "tests/win32/FakeInetApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace std::chrono_literals;

// The layer's WinInet functions over stand-in system calls whose closed handle values are
// given out again at once.
namespace {

constexpr auto kPrompt = 10s;

std::string ReadOnce(HINTERNET url) {
    std::string bytes(64, '\0');
    DWORD got = 0;
    InternetReadFile(url, bytes.data(), static_cast<DWORD>(bytes.size()), &got);
    bytes.resize(got);
    return bytes;
}

// A read given up on still waits in the system when its cycle closes its handles; the next
// cycle's handles must not be the ones it goes on with.
TEST(InetHandles, AReadGivenUpOnNeverTakesALaterCyclesBytes) {
    NetTestSeams::SetBounds({1s, 1s, 200ms});
    FakeInet::Serve("http://first/", "first", true);
    FakeInet::Serve("http://second/", "second body");
    HINTERNET session = InternetOpen("CIPAddress", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET url = InternetOpenUrl(session, "http://first/", nullptr, 0, 0, 0);
    ASSERT_TRUE(url);
    EXPECT_EQ(ReadOnce(url), "");
    InternetCloseHandle(url);
    InternetCloseHandle(session);

    session = InternetOpen("CIPAddress", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    url = InternetOpenUrl(session, "http://second/", nullptr, 0, 0, 0);
    ASSERT_TRUE(url);
    FakeInet::Release();
    ASSERT_TRUE(FakeInet::WaitForReleasedCalls(kPrompt));
    std::this_thread::sleep_for(200ms); // time for the call given up on to go on, if it would
    EXPECT_EQ(ReadOnce(url), "second body");
    EXPECT_EQ(FakeInet::CallsOnClosedValues(), 0);
    InternetCloseHandle(url);
    InternetCloseHandle(session);
    NetTestSeams::Reset();
    FakeInet::Reset();
}

} // namespace
