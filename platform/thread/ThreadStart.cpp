/*
 * Moves the body into a new thread and detaches it.
 */
#include "platform/thread/ThreadStart.h"

#include <thread>

void StartDetachedThread(std::function<void()> body) {
    std::thread(std::move(body)).detach();
}
