#pragma once

#include "platform/thread/UiQueue.h"

#include <chrono>
#include <functional>

namespace UiQueue {

// A small event loop for tests: dispatches on the calling thread until `done` returns true
// (then true) or `limit` has passed (then false).
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

} // namespace UiQueue
