#include "platform/net/WinInet.h"
#include "tests/support/CannotRun.h"
#include "tests/support/PrivateHost.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

// URLs that name their host, opened in private mount and network namespaces: the host gets its
// own /etc/hosts, no name server and a network of loopback alone, so nothing leaves it.
namespace {

using test_support::Response;
using test_support::TestHttpServer;

// From here on the calling thread can start no thread: clone fails as on a system out of
// threads. The process's other threads, the test servers', keep that right.
void ForbidNewThreads() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        test_support::FailStep("seccomp");
}

// "opened=1 page=[...]" or "opened=0".
std::string OpenAndRead(const std::string& url) {
    HINTERNET session = InternetOpen("CIPAddress", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET file = InternetOpenUrl(session, url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
    std::string page(100, '\0');
    DWORD got = 0;
    if (file)
        InternetReadFile(file, page.data(), static_cast<DWORD>(page.size()), &got);
    page.resize(got);
    InternetCloseHandle(file);
    InternetCloseHandle(session);
    return file ? "opened=1 page=[" + page + "]" : "opened=0";
}

// Runs in the death test's child: sets up the namespaces, then prints what `body` says.
[[noreturn]] void RunInPrivateHost(const char* hostsFile,
                                   const std::function<std::string()>& body) {
    test_support::EnterPrivateHost(CLONE_NEWNS | CLONE_NEWNET, hostsFile);
    // No name server: a name missing from the hosts file fails at once.
    test_support::BindPrivateFile("/etc/resolv.conf", "options timeout:1 attempts:1\n");
    test_support::BringUpLoopback();
    std::fprintf(stderr, "%s\n", body().c_str());
    std::exit(0);
}

class NamedHost : public test_support::PrivateHostTest {
protected:
    NamedHost() : PrivateHostTest("--net --mount") {}
};

// The Host header of the first request `server` received; it records a request once answered.
std::string FirstHost(const TestHttpServer& server) {
    server.WaitForRequests(1, std::chrono::seconds(10));
    const auto requests = server.Requests();
    return " host=[" + (requests.empty() ? std::string() : requests[0].Header("Host")) + "]";
}

std::string OpenOnAThreadThatCanStartNoOther() {
    TestHttpServer server;
    server.Serve(Response::Page("hello"));
    const std::string url = "http://check.example:" + std::to_string(server.Port()) + "/a";
    std::string outcome;
    std::thread opener([&] {
        ForbidNewThreads();
        outcome = OpenAndRead(url);
    });
    opener.join();
    return outcome + FirstHost(server);
}

std::string FollowARedirectToAnotherHost() {
    TestHttpServer first;
    TestHttpServer other;
    first.Serve(Response::Redirect("http://other.example:" + std::to_string(other.Port()) + "/b"));
    other.Serve(Response::Page("other page"));
    const std::string outcome = OpenAndRead("http://check.example:" + std::to_string(first.Port()));
    return outcome + FirstHost(other);
}

std::string OpenAMissingName() {
    TestHttpServer server;
    const std::string outcome =
        OpenAndRead("http://missing.example:" + std::to_string(server.Port()));
    return outcome + " connections=" + std::to_string(server.AcceptedConnections());
}

// The host is looked up on the opening thread and curl is handed its address, so the transfer
// needs no thread of curl's own; the request keeps the URL's host.
TEST_F(NamedHost, OpensOnAThreadThatCanStartNoOther) {
    EXPECT_EXIT(RunInPrivateHost("127.0.0.1 check.example\n", OpenOnAThreadThatCanStartNoOther),
                testing::ExitedWithCode(0),
                "opened=1 page=\\[hello\\] host=\\[check\\.example:[0-9]+\\]");
}

// Only the first host's address is handed over: a redirect to another host reaches that
// host, looked up in its turn, with its own name in the request.
TEST_F(NamedHost, ARedirectToAnotherHostReachesThatHost) {
    EXPECT_EXIT(
        RunInPrivateHost("127.0.0.1 check.example other.example\n", FollowARedirectToAnotherHost),
        testing::ExitedWithCode(0),
        "opened=1 page=\\[other page\\] host=\\[other\\.example:[0-9]+\\]");
}

TEST_F(NamedHost, ANameThatDoesNotResolveFailsToOpenAndConnectsNowhere) {
    EXPECT_EXIT(RunInPrivateHost("127.0.0.1 localhost\n", OpenAMissingName),
                testing::ExitedWithCode(0), "opened=0 connections=0");
}

} // namespace
