/*
 * Wraps the POSIX calls behind the test servers' loopback connections and gives their threads a
 * way to be woken. A server binds, listens and accepts; a thread then waits in WaitReady on its
 * socket and the stop signal together before it receives or sends. The signal is an eventfd that
 * is never read back, so one Raise keeps it readable for every present and later wait. Sockets are
 * bare descriptors that the caller must close, while StopSignal closes its own.
 */
#include "tests/support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

int Fd(test_support::Socket socket) {
    return static_cast<int>(socket);
}

} // namespace

test_support::Socket test_support::BindLoopback(int port, int& boundPort) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    const int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    // Address reuse must be set before the bind; it lets a fixed port be taken again while old
    // connections linger. getsockname then overwrites the address with the port really bound,
    // which matters when 0 was asked for.
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Kept before close, which may change errno.
        const std::string reason = std::strerror(errno);
        close(fd);
        throw std::runtime_error("binding 127.0.0.1:" + std::to_string(port) + ": " + reason);
    }
    boundPort = ntohs(address.sin_port);
    return fd;
}

void test_support::Listen(Socket socket) {
    if (listen(Fd(socket), 16) != 0)
        throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
}

test_support::Socket test_support::Accept(Socket listener) {
    const int client = accept4(Fd(listener), nullptr, nullptr, SOCK_CLOEXEC);
    return client < 0 ? kNoSocket : client;
}

test_support::Socket test_support::ConnectLoopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return kNoSocket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return kNoSocket;
    }
    return fd;
}

long test_support::Receive(Socket socket, char* buffer, std::size_t size) {
    return recv(Fd(socket), buffer, size, 0);
}

long test_support::SendSome(Socket socket, const char* bytes, std::size_t size) {
    // MSG_DONTWAIT makes this one call non-blocking while the socket itself stays blocking.
    const ssize_t sent = send(Fd(socket), bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    // A full send buffer or an interruption is no failure: nothing was sent, and the caller may
    // try again.
    if (sent < 0 && (errno == EAGAIN || errno == EINTR))
        return 0;
    return sent;
}

void test_support::ResetOnClose(Socket socket) {
    // Linger on, with zero seconds; it takes effect only when the socket is closed.
    const linger abort = {1, 0};
    setsockopt(Fd(socket), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

void test_support::CloseSocket(Socket socket) {
    close(Fd(socket));
}

test_support::StopSignal::StopSignal() : m_socket(eventfd(0, EFD_CLOEXEC)) {
    if (m_socket < 0)
        throw std::runtime_error(std::string("eventfd: ") + std::strerror(errno));
}

test_support::StopSignal::~StopSignal() {
    close(Fd(m_socket));
}

void test_support::StopSignal::Raise() {
    // An eventfd takes its increment as eight bytes, and any count above zero makes it readable.
    const std::uint64_t one = 1;
    if (write(Fd(m_socket), &one, sizeof one) != sizeof one)
        std::terminate(); // the threads waiting on it could never be joined
}

bool test_support::StopSignal::Sleep(std::chrono::milliseconds delay) const {
    pollfd stop = {Fd(m_socket), POLLIN, 0};
    // Poll returns 0 only when the delay ran out with the signal still down.
    return poll(&stop, 1, static_cast<int>(delay.count())) == 0;
}

bool test_support::StopSignal::WaitReady(Socket socket, bool forWriting) const {
    for (;;) {
        const short events = forWriting ? POLLOUT : POLLIN;
        pollfd fds[2] = {{Fd(socket), events, 0}, {Fd(m_socket), POLLIN, 0}};
        const int ready = poll(fds, 2, -1);
        // An interrupted wait starts over, which loses nothing as it has no time limit.
        if (ready < 0 && errno == EINTR)
            continue;
        // The stop wins even when the socket is ready too. A hang-up or error on the socket counts
        // as ready, so the next receive or send reports it.
        return ready > 0 && fds[1].revents == 0 && fds[0].revents != 0;
    }
}
