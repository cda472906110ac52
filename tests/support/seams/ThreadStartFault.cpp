/*
 * Runs the body on a detached thread or, while armed, throws the same std::system_error that
 * std::thread throws when the system cannot start one.
 */
#include "tests/support/seams/ThreadStartFault.h"

#include "platform/thread/ThreadStart.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {
std::atomic<bool> g_armed{false};
}

void ThreadStartFault::Arm() {
    g_armed.store(true);
}

void ThreadStartFault::Disarm() {
    g_armed.store(false);
}

void StartDetachedThread(std::function<void()> body) {
    if (g_armed.load())
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    std::thread(std::move(body)).detach();
}
