/*
 * Keeps a loopback port bound, without a Listen call, until destruction.
 */
#include "tests/support/RefusingPort.h"

#include "tests/support/LoopbackSocket.h"

test_support::RefusingPort::RefusingPort() : m_socket(BindLoopback(0, m_port)) {}

test_support::RefusingPort::~RefusingPort() {
    CloseSocket(m_socket);
}
