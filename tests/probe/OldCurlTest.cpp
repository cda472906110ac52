// Run with LD_LIBRARY_PATH leading to a stand-in libcurl.so.4 that reports 7.86.0, one
// release older than the options the transfer sets.
#include "probe/CIPAddress.h"

#include "tests/support/seams/NetTestSeams.h"
#include "platform/net/WinInet.h"
#include "probe/ProbeResult.h"
#include "tests/support/CheckHosts.h"
#include "tests/support/TestHttpServer.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The library the loader found by the program's name for it is the stand-in.
bool StandInLoaded() {
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library)
        return false;
    const bool standIn = ::dlsym(library, "fake_curl_global_inits") != nullptr;
    ::dlclose(library);
    return standIn;
}

// No Internet handle, so the check fails as "取得失敗(インターネットハンドル取得)", not as an
// outage of the check servers; no URL is tried.
TEST(OldCurl, GivesNoInternetHandleAndTheProbeNoSession) {
    test_support::TestHttpServer com;
    test_support::RouteCheckHosts(com.Port(), com.Port());

    EXPECT_EQ(InternetOpen("CIPAddress", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0), nullptr);
    ASSERT_TRUE(StandInLoaded()) << "LD_LIBRARY_PATH does not lead to the stand-in";

    CIPAddress probe;
    CString address("earlier");
    EXPECT_EQ(probe.GetGlobalAddress(address), PROBE_NO_SESSION);
    EXPECT_EQ(std::string(address.View()), "earlier");
    EXPECT_EQ(std::string(probe.GetSourceURL().View()), "");
    EXPECT_EQ(com.ConnectionsMadeBeforeNow(std::chrono::seconds(10)), 0);
    NetTestSeams::Reset();
}

} // namespace
