/*
 * Implements the test server's and client's loopback sockets on Winsock, along with a stop signal
 * that threads can wait on together with a socket. Setting up a listener or a signal throws on
 * failure, whereas accepting, connecting, sending and receiving report failure by their return
 * value. BindTo and ConnectLoopback start Winsock first, so the other functions can count on it
 * for the sockets they are given.
 */
#include "tests/support/LoopbackSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>
#include <string>

namespace {

SOCKET Handle(test_support::Socket socket) {
    return static_cast<SOCKET>(socket);
}

test_support::Socket Wrap(SOCKET socket) {
    // Failure is mapped by name, so callers need only compare with kNoSocket and never see
    // Winsock's own value.
    return socket == INVALID_SOCKET ? test_support::kNoSocket
                                    : static_cast<test_support::Socket>(socket);
}

// Once for the process; the suites never clean it up, the process's end does.
void StartWinsock() {
    // The outcome is kept: after a failed start, each later call throws as well without trying
    // again.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started)
        throw std::runtime_error("WSAStartup failed");
}

std::runtime_error Failure(const std::string& what) {
    return std::runtime_error(what + ": Winsock error " + std::to_string(WSAGetLastError()));
}

// A UDP or TCP socket bound to 127.0.0.1:`port`.
SOCKET BindTo(int type, int port, int& boundPort) {
    StartWinsock();
    const SOCKET handle = socket(AF_INET, type, 0);
    if (handle == INVALID_SOCKET)
        throw Failure("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    int length = sizeof address;
    // Port 0 lets the system pick a free one; getsockname then writes the real port back into
    // address, from which boundPort is read.
    if (bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The error is built before the socket is closed, as closesocket may change the code that
        // WSAGetLastError returns.
        const std::runtime_error error = Failure("binding 127.0.0.1:" + std::to_string(port));
        closesocket(handle);
        throw error;
    }
    boundPort = ntohs(address.sin_port);
    return handle;
}

} // namespace

// No SO_REUSEADDR: on Windows it lets a second socket take a port already bound.
test_support::Socket test_support::BindLoopback(int port, int& boundPort) {
    return Wrap(BindTo(SOCK_STREAM, port, boundPort));
}

void test_support::Listen(Socket socket) {
    if (listen(Handle(socket), 16) != 0)
        throw Failure("listen");
}

// Non-blocking, so that a send to a client that stopped reading never holds the server.
test_support::Socket test_support::Accept(Socket listener) {
    const SOCKET client = accept(Handle(listener), nullptr, nullptr);
    u_long on = 1;
    // A client that cannot be made non-blocking is closed and reported as none, since it could
    // hold up the server. A failed accept skips this and also comes out as kNoSocket.
    if (client != INVALID_SOCKET && ioctlsocket(client, FIONBIO, &on) != 0) {
        closesocket(client);
        return kNoSocket;
    }
    return Wrap(client);
}

test_support::Socket test_support::ConnectLoopback(int port) {
    StartWinsock();
    const SOCKET handle = socket(AF_INET, SOCK_STREAM, 0);
    if (handle == INVALID_SOCKET)
        return kNoSocket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A refused connection is an answer for the caller here, not an exception.
    if (connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        closesocket(handle);
        return kNoSocket;
    }
    return Wrap(handle);
}

long test_support::Receive(Socket socket, char* buffer, std::size_t size) {
    // recv takes its length as an int, so a larger buffer is offered only up to INT_MAX. A result
    // of 0 means the other side has closed its end.
    const int received =
        recv(Handle(socket), buffer, static_cast<int>(std::min<std::size_t>(size, INT_MAX)), 0);
    if (received == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK)
        return -1;
    return received;
}

long test_support::SendSome(Socket socket, const char* bytes, std::size_t size) {
    const int sent =
        send(Handle(socket), bytes, static_cast<int>(std::min<std::size_t>(size, INT_MAX)), 0);
    // A full send buffer gives 0, meaning nothing went out yet and the caller may try again once
    // the socket is writable; other errors give -1. A positive result may be less than size.
    if (sent == SOCKET_ERROR)
        return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
    return sent;
}

void test_support::ResetOnClose(Socket socket) {
    // Lingering switched on with a time of 0 makes closesocket drop unsent data and reset the
    // connection, instead of closing it in order.
    const linger abort = {1, 0};
    setsockopt(Handle(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
               sizeof abort);
}

void test_support::CloseSocket(Socket socket) {
    closesocket(Handle(socket));
}

// WSAPoll waits on sockets only: the signal is a datagram the socket sends itself.
test_support::StopSignal::StopSignal() {
    int port = 0;
    // Bound to a port of the system's choosing and then connected to that same port, the socket
    // sends to itself without naming an address.
    m_socket = Wrap(BindTo(SOCK_DGRAM, 0, port));
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    self.sin_port = htons(static_cast<u_short>(port));
    if (connect(Handle(m_socket), reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) {
        // A constructor that throws gets no destructor call, so the socket has to be closed here.
        closesocket(Handle(m_socket));
        throw Failure("connect");
    }
}

test_support::StopSignal::~StopSignal() {
    closesocket(Handle(m_socket));
}

void test_support::StopSignal::Raise() {
    // Nothing here receives the datagram, so the socket stays readable: one Raise wakes all the
    // threads waiting on it, and later waits return at once.
    if (send(Handle(m_socket), "!", 1, 0) != 1)
        std::terminate(); // the threads waiting on it could never be joined
}

bool test_support::StopSignal::Sleep(std::chrono::milliseconds delay) const {
    WSAPOLLFD stop = {Handle(m_socket), POLLRDNORM, 0};
    // WSAPoll returns 0 only when the time runs out, so true means the whole delay has passed and
    // false that the signal came or the poll failed.
    return WSAPoll(&stop, 1, static_cast<INT>(delay.count())) == 0;
}

bool test_support::StopSignal::WaitReady(Socket socket, bool forWriting) const {
    WSAPOLLFD fds[2] = {
        {Handle(socket), static_cast<SHORT>(forWriting ? POLLWRNORM : POLLRDNORM), 0},
        {Handle(m_socket), POLLRDNORM, 0}};
    // Waits without a time limit; only the socket or the signal ends it.
    const int ready = WSAPoll(fds, 2, -1);
    // The signal wins when both are ready. Errors and hang-ups also set revents, so true does not
    // promise data: the next send or receive tells.
    return ready > 0 && fds[1].revents == 0 && fds[0].revents != 0;
}
