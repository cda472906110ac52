/*
 * Fetches the page on a throwaway curl handle, then, only if that worked, looks up this computer's
 * name.
 */
#include "FetchCycle.h"

#include <curl/curl.h>
#include <netdb.h>
#include <unistd.h>

namespace {

// Claims every byte, since a smaller count would abort the transfer; curl's default would print
// the page.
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
    // One byte is held back so that a truncated name still ends in zero.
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

} // namespace

bool FetchCycle(const char* url) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return false;
    }
    const bool fetched = Fetch(curl, url);
    curl_easy_cleanup(curl);
    return fetched && ResolveOwnName();
}
