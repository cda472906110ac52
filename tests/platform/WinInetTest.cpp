#include "platform/core/ThreadStop.h"
#include "tests/support/seams/NetTestSeams.h"
#include "platform/net/WinInet.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using test_support::Response;
using test_support::TestHttpServer;

namespace {

// Generous for a loaded machine, yet far below the default bounds of 30 s.
constexpr auto kPrompt = 10s;
constexpr NetBounds kShortBounds{1s, 1s, 2s};

struct HandleCloser {
    void operator()(void* handle) const { InternetCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

class WinInetTest : public testing::Test {
protected:
    void TearDown() override { NetTestSeams::Reset(); }

    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
    }
    Handle Open(const std::string& url) {
        return Handle(InternetOpenUrl(session.get(), url.c_str(), nullptr, static_cast<DWORD>(-1),
                                      INTERNET_FLAG_RELOAD, 0));
    }
    // One read of up to `size` bytes.
    static std::string Read(const Handle& file, DWORD size) {
        std::string bytes(size, '\0');
        DWORD got = 0;
        InternetReadFile(file.get(), bytes.data(), size, &got);
        bytes.resize(got);
        return bytes;
    }
    static auto Elapsed(std::chrono::steady_clock::time_point since) {
        return std::chrono::steady_clock::now() - since;
    }

    TestHttpServer server;
    Handle session{InternetOpen("CIPAddress", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0)};
};

TEST_F(WinInetTest, FollowsRedirectsToTheFinalPage) {
    server.Serve({Response::Redirect("/next"), Response::Redirect(Url("/last"), 301),
                  Response::Page("final page")});
    const Handle file = Open(Url("/first"));
    ASSERT_TRUE(file);
    EXPECT_EQ(Read(file, 100), "final page");
    ASSERT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(server.Requests()[2].target, "/last");
}

TEST_F(WinInetTest, RedirectLoopFailsToOpenAfterFiveRedirects) {
    server.Serve(Response::Redirect("/again"));
    EXPECT_FALSE(Open(Url()));
    EXPECT_EQ(server.Requests().size(), 6u);
}

// A page may send the client to the web's two schemes only: nothing connects to an ftp: one.
TEST_F(WinInetTest, RedirectToAnotherSchemeIsNotFollowed) {
    NetTestSeams::SetBounds(kShortBounds);
    TestHttpServer other;
    server.Serve(Response::Redirect("ftp://127.0.0.1:" + std::to_string(other.Port()) + "/log"));
    EXPECT_FALSE(Open(Url()));
    EXPECT_EQ(other.ConnectionsMadeBeforeNow(kPrompt), 0);
}

// An open given up on sends nothing more: its session may be closed by then, and its handle's
// value given to a later one.
TEST_F(WinInetTest, AnOpenGivenUpOnFollowsNoRedirect) {
    NetTestSeams::SetBounds({500ms, 5s, 5s});
    TestHttpServer other;
    server.AnswerWith([location = "http://127.0.0.1:" +
                                  std::to_string(other.Port())](const test_support::Request&) {
        std::this_thread::sleep_for(1500ms);
        return Response::Redirect(location);
    });
    EXPECT_FALSE(Open(Url()));
    ASSERT_TRUE(server.WaitForClosedConnections(1, kPrompt));
    std::this_thread::sleep_for(500ms); // time to follow it, if it would
    EXPECT_EQ(other.ConnectionsMadeBeforeNow(kPrompt), 0);
}

TEST_F(WinInetTest, RefusedConnectionFailsToOpen) {
    test_support::RefusingPort refusing;
    EXPECT_FALSE(Open("http://127.0.0.1:" + std::to_string(refusing.Port()) + "/"));
}

TEST_F(WinInetTest, ReadReturnsOnceTheAskedBytesArrivedThoughTheBodyGoesOn) {
    Response response = Response::Page(std::string(2000, 'a'));
    response.stallAfter = 1023;
    server.Serve(response);
    const Handle file = Open(Url());
    ASSERT_TRUE(file);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Read(file, 1023), std::string(1023, 'a'));
    EXPECT_LT(Elapsed(start), kPrompt);
}

// The client holds only a small buffer and pauses the transfer; every byte must still come
// through, in order, across the pauses.
TEST_F(WinInetTest, LargeBodyArrivesWholeThroughSuccessiveReads) {
    std::string body(1024 * 1024, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + i * 7 % 26);
    server.Serve(Response::Page(body));
    const Handle file = Open(Url());
    ASSERT_TRUE(file);
    EXPECT_EQ(Read(file, 1023), body.substr(0, 1023));
    std::string rest;
    for (std::string piece = Read(file, 5000); !piece.empty(); piece = Read(file, 5000))
        rest += piece;
    EXPECT_TRUE(rest == body.substr(1023)) << "got " << rest.size() << " bytes";
}

TEST_F(WinInetTest, ClosingMidBodyEndsTheConnection) {
    Response response = Response::Page(std::string(100, 'a'));
    response.stallAfter = 10;
    server.Serve(response);
    Handle file = Open(Url());
    ASSERT_TRUE(file);
    file.reset();
    session.reset();
    EXPECT_TRUE(server.WaitForClosedConnections(1, kPrompt));
}

struct SilentCase {
    const char* name;
    Response response;
    bool opens;
    std::string read;
};

void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.name;
}

class SilentServer : public WinInetTest, public testing::WithParamInterface<SilentCase> {};

// With the bounds shortened, a server that stops talking at any point ends the call in time.
TEST_P(SilentServer, EndsInBoundedTime) {
    const SilentCase& c = GetParam();
    NetTestSeams::SetBounds(kShortBounds);
    server.Serve(c.response);
    const auto start = std::chrono::steady_clock::now();
    const Handle file = Open(Url());
    ASSERT_EQ(file != nullptr, c.opens);
    if (file) {
        EXPECT_EQ(Read(file, 1023), c.read);
    }
    EXPECT_LT(Elapsed(start), kPrompt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentServer,
    testing::Values(SilentCase{"never_answers", Response::Silent(), false, ""},
                    SilentCase{"head_then_silence", Response::Stalling("abcdef", 0), true, ""},
                    SilentCase{"stalls_mid_body", Response::Stalling("abcdef", 3), true, "abc"}),
    [](const auto& test) { return std::string(test.param.name); });

// Never a second without a byte, yet the whole read is bounded: it keeps what came in time.
TEST_F(WinInetTest, SlowDripEndsTheReadInBoundedTime) {
    NetTestSeams::SetBounds(kShortBounds);
    Response response = Response::Page(std::string(1000, 'x'));
    response.dripDelay = 300ms;
    server.Serve(response);
    const auto start = std::chrono::steady_clock::now();
    const Handle file = Open(Url());
    ASSERT_TRUE(file);
    const std::string read = Read(file, 1023);
    EXPECT_LT(read.size(), 1000u);
    EXPECT_EQ(read, std::string(read.size(), 'x'));
    EXPECT_LT(Elapsed(start), kPrompt);
}

TEST_F(WinInetTest, StopRequestEndsAnOpenThatWouldWaitLong) {
    server.Serve(Response::Silent());
    auto flag = std::make_shared<std::atomic<bool>>(false);
    auto opened = std::async(std::launch::async, [&] {
        ThreadStop::BindToThisThread(flag);
        return Open(Url()) != nullptr;
    });
    ASSERT_TRUE(server.WaitForRequests(1, kPrompt));
    const auto start = std::chrono::steady_clock::now();
    flag->store(true);
    ASSERT_EQ(opened.wait_for(kPrompt), std::future_status::ready);
    EXPECT_FALSE(opened.get());
    EXPECT_LT(Elapsed(start), kPrompt);
}

TEST_F(WinInetTest, StopRequestEndsAReadWithWhatItHas) {
    server.Serve(Response::Stalling("abcdef", 2));
    auto flag = std::make_shared<std::atomic<bool>>(false);
    std::promise<void> opened;
    auto read = std::async(std::launch::async, [&] {
        ThreadStop::BindToThisThread(flag);
        const Handle file = Open(Url());
        opened.set_value();
        return file ? Read(file, 1023) : std::string("not opened");
    });
    ASSERT_EQ(opened.get_future().wait_for(kPrompt), std::future_status::ready);
    flag->store(true); // the read would wait 30 s for the rest otherwise
    ASSERT_EQ(read.wait_for(kPrompt), std::future_status::ready);
    EXPECT_EQ(read.get(), "ab");
}

// After a stop nothing new leaves the thread: no name lookup, no connection, no request.
TEST_F(WinInetTest, AStoppedThreadOpensNoURL) {
    auto flag = std::make_shared<std::atomic<bool>>(true);
    auto opened = std::async(std::launch::async, [&] {
        ThreadStop::BindToThisThread(flag);
        return Open(Url()) != nullptr;
    });
    ASSERT_EQ(opened.wait_for(kPrompt), std::future_status::ready);
    EXPECT_FALSE(opened.get());
    EXPECT_EQ(server.ConnectionsMadeBeforeNow(kPrompt), 0);
}

// The stop comes while the server answers with a redirect to `location`, which curl would
// follow within the same step, before the transfer looks at the flag again. False when the
// open succeeded or did not end in time.
bool StopWithRedirect(TestHttpServer& server, const std::string& url, const std::string& location) {
    auto flag = std::make_shared<std::atomic<bool>>(false);
    server.AnswerWith([flag, location](const test_support::Request&) {
        flag->store(true);
        return Response::Redirect(location);
    });
    auto opened = std::async(std::launch::async, [&] {
        ThreadStop::BindToThisThread(flag);
        Handle session(InternetOpen("CIPAddress", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
        return Handle(InternetOpenUrl(session.get(), url.c_str(), nullptr, 0, 0, 0)) != nullptr;
    });
    return opened.wait_for(kPrompt) == std::future_status::ready && !opened.get();
}

// Another host's name is not looked up, and nothing connects to it.
TEST_F(WinInetTest, AStopThatComesWithARedirectLooksUpNoOtherHost) {
    TestHttpServer other;
    EXPECT_TRUE(
        StopWithRedirect(server, Url(), "http://127.0.0.1:" + std::to_string(other.Port())));
    EXPECT_EQ(other.ConnectionsMadeBeforeNow(kPrompt), 0);
}

// The host's address is known from the first request; no second connection is made to it.
TEST_F(WinInetTest, AStopThatComesWithARedirectMakesNoNewConnection) {
    EXPECT_TRUE(StopWithRedirect(server, Url(), Url("/next")));
    EXPECT_EQ(server.ConnectionsMadeBeforeNow(kPrompt), 1);
}

} // namespace
