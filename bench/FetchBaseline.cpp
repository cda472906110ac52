#include "FetchCycle.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The check cycle's baseline: the least work a cycle can do (FetchCycle.h). Prints the
// median of RUNS cycles in microseconds. With PAUSE_MS, each timed cycle follows that long a sleep
// and one untimed cycle comes first, so the cycles meet caches as cold as the program's ticks do.
//
//     bench_fetch_baseline URL RUNS [PAUSE_MS]

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s URL RUNS [PAUSE_MS]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[2]));
    const std::chrono::milliseconds pause(argc == 4 ? std::atoi(argv[3]) : 0);
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return 1;
    }
    if (pause.count() > 0 && !FetchCycle(argv[1])) {
        std::fprintf(stderr, "bench_fetch_baseline: the first cycle failed\n");
        curl_global_cleanup();
        return 1;
    }
    std::vector<long long> micros;
    for (int i = 0; i < runs; ++i) {
        std::this_thread::sleep_for(pause);
        const auto start = std::chrono::steady_clock::now();
        if (!FetchCycle(argv[1])) {
            std::fprintf(stderr, "bench_fetch_baseline: cycle %d failed\n", i);
            curl_global_cleanup();
            return 1;
        }
        micros.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count());
    }
    curl_global_cleanup();
    std::nth_element(micros.begin(), micros.begin() + runs / 2, micros.end());
    std::printf("%lld\n", micros[static_cast<size_t>(runs / 2)]);
    return 0;
}
