/*
 * While the process-wide flag is armed, each Check throws as a failed thread start would; only
 * Disarm ends this.
 */
#include "platform/thread/ThreadStartFault.h"

#include <atomic>
#include <system_error>

namespace {
std::atomic<bool> g_armed{false};
}

void ThreadStartFault::Arm() {
    g_armed.store(true);
}

void ThreadStartFault::Disarm() {
    g_armed.store(false);
}

void ThreadStartFault::Check() {
    if (g_armed.load())
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}
