#pragma once

#include "tests/support/seams/NetTestSeams.h"

// The hosts of the program's two built-in check URLs, led to servers the test started on
// loopback: no test ever reaches the public hosts.
namespace test_support {

inline void RouteCheckHost1(int port) {
    NetTestSeams::ConnectTo("checkip.dyndns.com:80", port);
}
inline void RouteCheckHost2(int port) {
    NetTestSeams::ConnectTo("checkip.dyndns.org:80", port);
}

inline void RouteCheckHosts(int url1Port, int url2Port) {
    RouteCheckHost1(url1Port);
    RouteCheckHost2(url2Port);
}

} // namespace test_support
