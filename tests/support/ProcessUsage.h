#pragma once

#include "tests/support/TempDir.h"

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <fstream>
#include <functional>
#include <thread>

// What this process holds now, as Linux counts it.
struct ProcessUsage {
    long residentBytes;
    std::size_t threads;
    std::size_t fds;
};

inline ProcessUsage MeasureProcess() {
    long size = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return {resident * sysconf(_SC_PAGESIZE), EntryCount("/proc/self/task"),
            EntryCount("/proc/self/fd")};
}

// Threads and descriptors of a finished connection may linger a moment.
inline bool Settles(const std::function<bool()>& settled) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!settled()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
