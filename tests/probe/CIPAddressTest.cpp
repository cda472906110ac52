#include "probe/CIPAddress.h"

#include "tests/support/seams/MemoryFault.h"
#include "tests/support/seams/NetTestSeams.h"
#include "probe/ProbeResult.h"
#include "tests/support/CheckHosts.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace std::string_literals;
using test_support::Response;

namespace {

const std::string kURL1 = "http://checkip.dyndns.com/cgi-bin/check_ip.cgi";
const std::string kURL2 = "http://checkip.dyndns.org/";
const std::string kPage = "<html><head><title>Current IP Check</title></head>"
                          "<body>Current IP Address: 203.0.113.7</body></html>\r\n";
const std::string kEarlierText = "earlier";

// The product's own URL list, its connections taken to local servers: URL 1 to `com`,
// URL 2 to `org`. No request ever leaves the machine.
class ProbeTest : public testing::Test {
protected:
    void SetUp() override { test_support::RouteCheckHosts(com.Port(), org.Port()); }
    void TearDown() override { NetTestSeams::Reset(); }

    void RefuseURL1() { test_support::RouteCheckHost1(refusing.Port()); }
    void RefuseURL2() { test_support::RouteCheckHost2(refusing.Port()); }

    // One probe from construction, as the worker runs it; `address` starts with earlier text.
    int Probe() {
        CIPAddress probe;
        code = probe.GetGlobalAddress(address);
        sourceURL = std::string(probe.GetSourceURL().View());
        return code;
    }
    std::string Address() const { return std::string(address.View()); }

    test_support::TestHttpServer com;
    test_support::TestHttpServer org;
    test_support::RefusingPort refusing;
    CString address{kEarlierText};
    int code = 0;
    std::string sourceURL;
};

struct PageCase {
    const char* name;
    Response response;
    int code;
    std::string address;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class ProbePage : public ProbeTest, public testing::WithParamInterface<PageCase> {
protected:
    // URL 1 opens, whatever its page holds: its page alone is parsed, URL 2 is never tried.
    void ExpectURL1PageParsed() {
        const PageCase& c = GetParam();
        com.Serve(c.response);
        EXPECT_EQ(Probe(), c.code);
        EXPECT_EQ(Address(), c.address);
        EXPECT_EQ(sourceURL, kURL1);
        EXPECT_TRUE(org.Requests().empty());
    }
};

TEST_P(ProbePage, ParsesThePageOfURL1) {
    ExpectURL1PageParsed();
}

// `tail` ends exactly at byte `end` of the body.
std::string EndingAt(std::size_t end, const std::string& tail) {
    return std::string(end - tail.size(), 'x') + tail;
}

Response Chunked(std::string body) {
    Response response = Response::Page(std::move(body));
    response.chunked = true;
    response.chunkSize = 7;
    return response;
}

// Three digits after the last dot are needed to keep them all, so the last byte read decides.
const std::string kTail = " Address: 1.2.3.255";

INSTANTIATE_TEST_SUITE_P(
    Cases, ProbePage,
    testing::Values(PageCase{"check_page", Response::Page(kPage), PROBE_OK, "203.0.113.7"},
                    PageCase{"error_status_without_label",
                             Response::Page("<h1>Not Found</h1>", 404), PROBE_OK, kEarlierText},
                    PageCase{"empty_body", Response::Page(""), PROBE_OK, kEarlierText},
                    PageCase{"zero_first_byte", Response::Page("\0Address: 1.2.3.4\r\n"s), PROBE_OK,
                             kEarlierText},
                    PageCase{"exactly_1023_bytes", Response::Page(EndingAt(1023, kTail)), PROBE_OK,
                             "1.2.3.255"},
                    PageCase{"longer_body_cut_at_1023", Response::Page(EndingAt(1024, kTail)),
                             PROBE_OK, kEarlierText},
                    PageCase{"address_beyond_1023", Response::Page(EndingAt(1500, kTail)), PROBE_OK,
                             kEarlierText},
                    PageCase{"lead_byte_as_byte_1023", Response::Page(EndingAt(1024, "\x82\xA0")),
                             PROBE_PARSE_FAILED, ""},
                    PageCase{"zero_byte_after_10_bytes",
                             Response::Page("0123456789\0 Address: 1.2.3.4\r\n"s), PROBE_OK,
                             kEarlierText},
                    PageCase{"chunked", Chunked(kPage), PROBE_OK, "203.0.113.7"}),
    [](const auto& test) { return std::string(test.param.name); });

// A server that stalls within the body, with the body bounds shortened to seconds: the one
// read ends with what came, and URL 2 is still not tried.
class ProbeStalledPage : public ProbePage {
protected:
    void SetUp() override {
        ProbePage::SetUp();
        NetTestSeams::SetBounds({kDefaultNetBounds.open, 1s, 2s});
    }
};

TEST_P(ProbeStalledPage, ParsesWhatCameBeforeTheStall) {
    ExpectURL1PageParsed();
}

// The parser needs three bytes after the last dot; the stall comes right after them.
const std::size_t kAfterAddress = kPage.find("7</body>") + 3;

INSTANTIATE_TEST_SUITE_P(Cases, ProbeStalledPage,
                         testing::Values(PageCase{"head_then_silence", Response::Stalling(kPage, 0),
                                                  PROBE_OK, kEarlierText},
                                         PageCase{"stalls_after_the_address",
                                                  Response::Stalling(kPage, kAfterAddress),
                                                  PROBE_OK, "203.0.113.7"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ProbeTest, URL2IsParsedWhenURL1IsRefused) {
    RefuseURL1();
    org.Serve(Response::Page("Current IP Address: 198.51.100.9\r\n"));
    EXPECT_EQ(Probe(), PROBE_OK);
    EXPECT_EQ(Address(), "198.51.100.9");
    EXPECT_EQ(sourceURL, kURL2);
    ASSERT_EQ(org.Requests().size(), 1u);
    EXPECT_EQ(org.Requests()[0].target, "/");
    EXPECT_EQ(org.Requests()[0].Header("Host"), "checkip.dyndns.org");
}

TEST_F(ProbeTest, NoConnectionWhenBothURLsAreRefused) {
    RefuseURL1();
    RefuseURL2();
    EXPECT_EQ(Probe(), PROBE_NO_CONNECTION);
    EXPECT_EQ(Address(), kEarlierText);
    EXPECT_EQ(sourceURL, kURL2);
}

// The bounds shortened to a second: a server that accepts and never answers does not hold
// the probe, and the URL whose headers never came counts as not opened.
TEST_F(ProbeTest, SilentServersEndInBoundedTime) {
    NetTestSeams::SetBounds({1s, 1s, 2s});
    com.Serve(Response::Silent());
    org.Serve(Response::Silent());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Probe(), PROBE_NO_CONNECTION);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    EXPECT_EQ(sourceURL, kURL2);
    EXPECT_TRUE(com.WaitForClosedConnections(1, 10s));
    EXPECT_TRUE(org.WaitForClosedConnections(1, 10s));
}

// Dead proxies in every variable the HTTP library reads: the request must still go straight
// to the server, as a plain GET past any cache, with the probe's agent.
TEST_F(ProbeTest, RequestIsDirectUncachedAndNamesTheAgent) {
    const std::string deadProxy = "http://127.0.0.1:" + std::to_string(refusing.Port());
    for (const char* name : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"})
        setenv(name, deadProxy.c_str(), 1);
    com.Serve(Response::Page(kPage));
    const int result = Probe();
    for (const char* name : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"})
        unsetenv(name);
    EXPECT_EQ(result, PROBE_OK);
    const std::vector<test_support::Request> requests = com.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const test_support::Request& request = requests[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/cgi-bin/check_ip.cgi");
    EXPECT_EQ(request.Header("Host"), "checkip.dyndns.com");
    EXPECT_EQ(request.Header("User-Agent"), "CIPAddress");
    EXPECT_EQ(request.Header("Cache-Control"), "no-cache");
    EXPECT_EQ(request.Header("Pragma"), "no-cache");
}

// The session's is the first allocation of a probe's fetch.
TEST_F(ProbeTest, NoSessionTriesNoURL) {
    CIPAddress probe;
    MemoryFault::FailNthAllocation(1);
    const int result = probe.GetGlobalAddress(address);
    const bool failed = !MemoryFault::NthAllocationPending();
    MemoryFault::Disarm();
    EXPECT_TRUE(failed);
    EXPECT_EQ(result, PROBE_NO_SESSION);
    EXPECT_EQ(Address(), kEarlierText);
    EXPECT_EQ(std::string(probe.GetSourceURL().View()), "");
    EXPECT_TRUE(com.Requests().empty());
    EXPECT_EQ(Probe(), PROBE_OK); // the fault was for one call only
}

// Memory runs out inside the first URL's opening, past the session and the URL's copy (each
// of which ends the probe before it opens anything; a fault that leaves no mark lets it run
// on): the attempt's URL is kept, the second is never tried.
TEST_F(ProbeTest, ExceptionWhileOpeningKeepsTheURLOfTheAttempt) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        ASSERT_LT(n, 1000);
        CIPAddress probe;
        address = CString(kEarlierText);
        MemoryFault::FailNthAllocation(n);
        code = probe.GetGlobalAddress(address);
        MemoryFault::Disarm();
        sourceURL = std::string(probe.GetSourceURL().View());
        if (code == PROBE_OK)
            continue;
        EXPECT_EQ(Address(), kEarlierText);
        if (code == PROBE_EXCEPTION && sourceURL == kURL1)
            break;
        EXPECT_TRUE(code == PROBE_NO_SESSION || (code == PROBE_EXCEPTION && sourceURL.empty()))
            << code << " " << sourceURL;
    }
    EXPECT_TRUE(org.Requests().empty());
}

// Memory runs out at one allocation of a probe, each in turn until the probe needs no more.
// While the session is made: PROBE_NO_SESSION; while the URL is opened or copied or the page
// copied: PROBE_EXCEPTION; while the page is read, nothing is read, as from an empty page:
// PROBE_OK; each with the address untouched (a fault that leaves no mark ends as without one). In
// the parse (the page's copy, the upper-cased working copy): PROBE_PARSE_FAILED with the address
// emptied. The address cut out is short enough to need no memory of its own.
TEST_F(ProbeTest, AnAllocationThatFailsAnywhereEndsWithTheCodeOfItsStep) {
    com.Serve(Response::Page(kPage));
    std::map<int, int> results;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        CIPAddress probe;
        CString text(kEarlierText);
        MemoryFault::FailNthAllocation(n);
        const int result = probe.GetGlobalAddress(text);
        const bool failed = !MemoryFault::NthAllocationPending();
        MemoryFault::Disarm();
        if (!failed) {
            EXPECT_EQ(result, PROBE_OK);
            EXPECT_EQ(std::string(text.View()), "203.0.113.7");
            break;
        }
        ++results[result];
        if (result == PROBE_OK) {
            // Nothing read; or, where the fault left no mark, the address itself.
            EXPECT_TRUE(text.View() == kEarlierText || text.View() == "203.0.113.7") << text.View();
        } else if (result == PROBE_PARSE_FAILED) {
            EXPECT_EQ(std::string(text.View()), "");
            EXPECT_EQ(std::string(probe.GetSourceURL().View()), kURL1);
        } else {
            EXPECT_TRUE(result == PROBE_NO_SESSION || result == PROBE_EXCEPTION) << result;
            EXPECT_EQ(std::string(text.View()), kEarlierText);
        }
        ASSERT_LT(n, 1000);
    }
    EXPECT_GE(results[PROBE_NO_SESSION], 1);
    EXPECT_GE(results[PROBE_OK], 1);
    EXPECT_GE(results[PROBE_EXCEPTION], 2);    // the URL, the page
    EXPECT_GE(results[PROBE_PARSE_FAILED], 2); // the page's copy, the working copy
}

// The first allocation after the session's is the URL's copy.
TEST_F(ProbeTest, ExceptionWhileCopyingTheURLKeepsTheEarlierURL) {
    int result = PROBE_NO_SESSION;
    for (int n = 1; result == PROBE_NO_SESSION; ++n) {
        CIPAddress probe;
        MemoryFault::FailNthAllocation(n);
        result = probe.GetGlobalAddress(address);
        MemoryFault::Disarm();
        if (result != PROBE_NO_SESSION) {
            EXPECT_EQ(std::string(probe.GetSourceURL().View()), "");
        }
        ASSERT_LT(n, 1000);
    }
    EXPECT_EQ(result, PROBE_EXCEPTION);
    EXPECT_EQ(Address(), kEarlierText);
}

} // namespace
