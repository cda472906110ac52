#pragma once

// A TCP socket bound to 127.0.0.1:`port` (0: a free port), with the port it got in `boundPort`.
// Throws std::runtime_error on failure.
namespace test_support {
int BindLoopback(int port, int& boundPort);
}
