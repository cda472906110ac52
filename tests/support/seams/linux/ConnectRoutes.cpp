/*
 * Hands the tests' routes to curl as a list of connect-to entries, and tells whether a given host
 * and port has one.
 */
#include "platform/net/linux/ConnectRoutes.h"

#include "tests/support/seams/NetTestSeams.h"

#include <algorithm>
#include <vector>

bool AddConnectRoutes(const CurlLibrary& curl, curl_slist*& list) {
    for (const std::string& entry : NetTestSeams::ConnectToEntries()) {
        curl_slist* const longer = curl.slist_append(list, entry.c_str());
        if (!longer)
            return false;
        // The head moves on only after a successful append, so on failure the caller still holds
        // the entries added so far.
        list = longer;
    }
    return true;
}

bool ConnectRouted(const std::string& hostAndPort) {
    const std::vector<std::string> entries = NetTestSeams::ConnectToEntries();
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        // The added colon keeps "host:80" from matching a route for "host:8080".
        return entry.starts_with(hostAndPort + ":");
    });
}
