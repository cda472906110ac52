#pragma once

#include "tests/support/CannotRun.h"

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Processes for file tests: checks run as another user, and ids of processes that are gone.
// Only the superuser can give a file away or become someone else: without it such a test is
// skipped, and fails under CI (CANNOT_RUN_HERE).
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

#define REQUIRE_SUPERUSER()                                                                        \
    do {                                                                                           \
        if (::geteuid() != 0)                                                                      \
            CANNOT_RUN_HERE("needs the superuser");                                                \
    } while (false)

// True when `check` returns true in a child process that runs as nobody.
template <typename Check> bool AsNobody(Check check) {
    pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
        ::_exit(::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0 &&
                        check()
                    ? 0
                    : 1);
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The id of a process that has ended, as a crashed one leaves it.
inline pid_t GonePid() {
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return child;
}
