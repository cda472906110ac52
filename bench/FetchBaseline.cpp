#include <curl/curl.h>
#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The check cycle's baseline: one bare libcurl GET of the check page plus one getaddrinfo of
// this computer's host name, the least work a cycle can do. Prints the median of RUNS
// cycles in microseconds. With PAUSE_MS, each timed cycle follows that long a sleep and one
// untimed cycle comes first, so the cycles meet caches as cold as the program's ticks do.
//
//     bench_fetch_baseline URL RUNS [PAUSE_MS]
namespace {

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

bool Fetch(CURL* curl, const char* url) {
    if (curl_easy_setopt(curl, CURLOPT_URL, url) != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard) != CURLE_OK) {
        return false;
    }
    return curl_easy_perform(curl) == CURLE_OK;
}

bool ResolveOwnName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0) {
        return false;
    }
    freeaddrinfo(found);
    return true;
}

// A fresh handle per cycle, as the program opens a fresh session for each check.
bool OneCycle(const char* url) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return false;
    }
    const bool fetched = Fetch(curl, url);
    curl_easy_cleanup(curl);
    return fetched && ResolveOwnName();
}

} // namespace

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
    if (pause.count() > 0 && !OneCycle(argv[1])) {
        std::fprintf(stderr, "bench_fetch_baseline: the first cycle failed\n");
        curl_global_cleanup();
        return 1;
    }
    std::vector<long long> micros;
    for (int i = 0; i < runs; ++i) {
        std::this_thread::sleep_for(pause);
        const auto start = std::chrono::steady_clock::now();
        if (!OneCycle(argv[1])) {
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
