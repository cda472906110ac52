#include "tests/support/RefusingPort.h"

#include "tests/support/LoopbackSocket.h"

#include <unistd.h>

test_support::RefusingPort::RefusingPort() {
    m_fd = BindLoopback(0, m_port);
}

test_support::RefusingPort::~RefusingPort() {
    close(m_fd);
}
