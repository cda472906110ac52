/*
 * Leaves the list untouched, reports success and calls no host routed.
 */
#include "platform/net/linux/ConnectRoutes.h"

bool AddConnectRoutes(const CurlLibrary& /*curl*/, curl_slist*& /*list*/) {
    return true;
}

bool ConnectRouted(const std::string& /*hostAndPort*/) {
    return false;
}
