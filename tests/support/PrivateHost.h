#pragma once

#include "tests/support/CannotRun.h"

#include <gtest/gtest.h>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

// A host of the test's own for a death test's child: new namespaces with their own /etc/hosts,
// so a lookup or a connection never leaves the machine. The child prints what it found and
// the test matches that.
namespace test_support {

// A step of the set-up failed: the child ends with status 2 and says which.
[[noreturn]] inline void FailStep(const char* step) {
    std::fprintf(stderr, "%s: %s\n", step, std::strerror(errno));
    std::exit(2);
}

// `text` written to /tmp and bound over `path`, for this mount namespace alone.
inline void BindPrivateFile(const char* path, const char* text) {
    const std::string copy = std::string("/tmp/") + (std::strrchr(path, '/') + 1);
    FILE* file = std::fopen(copy.c_str(), "w");
    if (!file || std::fputs(text, file) < 0 || std::fclose(file) != 0)
        FailStep(copy.c_str());
    if (mount(copy.c_str(), path, nullptr, MS_BIND, nullptr) != 0)
        FailStep(path);
}

// Enters new namespaces, `flags` (CLONE_NEWNS among them), with a scratch tmpfs on /tmp and
// `hostsFile` as /etc/hosts.
inline void EnterPrivateHost(int flags, const char* hostsFile) {
    if (unshare(flags) != 0)
        FailStep("unshare");
    // Nothing mounted here may reach the machine's own mount table.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        FailStep("private mounts");
    if (mount("none", "/tmp", "tmpfs", 0, nullptr) != 0)
        FailStep("scratch tmpfs");
    BindPrivateFile("/etc/hosts", hostsFile);
}

// A new network namespace starts with loopback down.
inline void BringUpLoopback() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    if (fd < 0 || ioctl(fd, SIOCGIFFLAGS, &request) != 0)
        FailStep("loopback flags");
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    if (ioctl(fd, SIOCSIFFLAGS, &request) != 0)
        FailStep("loopback up");
    close(fd);
}

// The fixture of such tests: root and `unshare <options>` must work here (the cannot-run rule),
// and each child is a fresh process, as this one may already run threads.
class PrivateHostTest : public testing::Test {
protected:
    explicit PrivateHostTest(std::string unshareOptions) : m_options(std::move(unshareOptions)) {}

    void SetUp() override {
        const std::string probe = "unshare " + m_options + " true 2>/dev/null";
        if (geteuid() != 0 || std::system(probe.c_str()) != 0)
            CANNOT_RUN_HERE("needs root and unshare " + m_options);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }

private:
    std::string m_options;
};

} // namespace test_support
