#pragma once

#include "platform/net/linux/CurlLibrary.h"

#include <string>

// The host of a URL looked up on the calling thread and handed to curl as a CURLOPT_RESOLVE
// entry, so that curl starts no resolver thread of its own for the transfer: each such thread
// costs two more thread wake-ups per check. The entry pins the URL's host and port only; a
// redirect to another host or port is looked up by curl itself, as without it.
struct HostLookup {
    // False when the host's name does not resolve: the URL cannot be opened.
    bool found = true;
    // "HOST:PORT:ADDRESS[,ADDRESS...]"; empty when there is nothing to look up: the URL gives
    // its host as an address, its host and port are routed elsewhere (ConnectRoutes.h), or the URL
    // does not parse (curl then refuses it itself).
    std::string resolveEntry;
};

// Blocks for as long as the resolver takes, bounded by its own time-outs. Throws
// std::bad_alloc when memory runs out.
HostLookup LookUpHost(const CurlLibrary& curl, const std::string& url);
