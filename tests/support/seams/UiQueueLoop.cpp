#include "tests/support/seams/UiQueueLoop.h"

#include <algorithm>
#include <thread>

bool UiQueue::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    using namespace std::chrono_literals;
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        const std::optional<Clock::time_point> next = DispatchPostedMessages();
        if (done())
            return true;
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return false;
        // The queue wakes no one but its pump: look again soon for messages posted meanwhile.
        std::this_thread::sleep_until(std::min({deadline, next.value_or(deadline), now + 1ms}));
    }
}
