#include "FetchCycle.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

// The check cycle's baseline: the least work a cycle can do (FetchCycle.h). Prints each of
// RUNS cycles' time in microseconds, one a line. With PAUSE_MS, each timed cycle follows that long
// a sleep and one untimed cycle comes first, so the cycles meet caches as cold as the program's
// ticks do.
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
    for (int i = 0; i < runs; ++i) {
        std::this_thread::sleep_for(pause);
        const auto start = std::chrono::steady_clock::now();
        if (!FetchCycle(argv[1])) {
            std::fprintf(stderr, "bench_fetch_baseline: cycle %d failed\n", i);
            curl_global_cleanup();
            return 1;
        }
        std::printf("%lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - start)
                                               .count()));
        std::fflush(stdout);
    }
    curl_global_cleanup();
    return 0;
}
