#pragma once

#include <functional>

// Runs `body` on a new thread that nobody joins. Throws std::system_error when the system
// starts no thread. Alone in its unit so that the tests can link one of their own that fails.
void StartDetachedThread(std::function<void()> body);
