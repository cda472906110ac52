#pragma once

#include "tests/support/LoopbackSocket.h"

// A loopback port that refuses every connection: bound, never listening.
namespace test_support {

class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int Port() const { return m_port; }

private:
    int m_port = 0;
    Socket m_socket;
};

} // namespace test_support
