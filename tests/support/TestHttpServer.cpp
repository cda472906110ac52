#include "tests/support/TestHttpServer.h"

#include "tests/support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace test_support {

namespace {

constexpr std::size_t kMaxRequestHead = 64 * 1024;

// Waits until `fd` is ready for `events` or `stopFd` is readable; false on stop or error.
bool WaitReady(int fd, short events, int stopFd) {
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 && fds[1].revents == 0 && fds[0].revents != 0;
    }
}

} // namespace

TestHttpServer::TestHttpServer(int port) {
    m_listenFd = BindLoopback(port, m_port);
    m_stopFd = eventfd(0, EFD_CLOEXEC);
    if (m_stopFd < 0 || listen(m_listenFd, 16) != 0) {
        const std::string reason = std::strerror(errno);
        close(m_listenFd);
        if (m_stopFd >= 0)
            close(m_stopFd);
        throw std::runtime_error("test server: " + reason);
    }
    m_acceptor = std::thread(&TestHttpServer::AcceptLoop, this);
}

TestHttpServer::~TestHttpServer() {
    const std::uint64_t one = 1;
    if (write(m_stopFd, &one, sizeof one) != sizeof one)
        std::terminate(); // the threads could never be joined
    m_acceptor.join();
    for (Handler& handler : m_handlers)
        handler.thread.join();
    close(m_listenFd);
    close(m_stopFd);
}

void TestHttpServer::Serve(std::vector<Response> script) {
    std::lock_guard lock(m_mutex);
    m_script = std::move(script);
}

void TestHttpServer::Serve(Response response) {
    Serve(std::vector<Response>{std::move(response)});
}

void TestHttpServer::AnswerWith(Responder responder) {
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

std::vector<Request> TestHttpServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void TestHttpServer::ForgetRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

bool TestHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

bool TestHttpServer::WaitForClosedConnections(std::size_t count,
                                              std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_closed >= count; });
}

std::size_t TestHttpServer::AcceptedConnections() const {
    std::lock_guard lock(m_mutex);
    return m_accepted;
}

long TestHttpServer::ConnectionsMadeBeforeNow(std::chrono::milliseconds timeout) {
    constexpr std::string_view kTarget = "/count-connections";
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(m_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string request = "GET " + std::string(kTarget) + " HTTP/1.1\r\nHost: test\r\n\r\n";
    long before = -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        SendAll(fd, request)) {
        std::unique_lock lock(m_mutex);
        const auto mine = [&] {
            return std::find_if(m_requests.begin(), m_requests.end(),
                                [&](const Request& r) { return r.target == kTarget; });
        };
        if (m_changed.wait_for(lock, timeout, [&] { return mine() != m_requests.end(); })) {
            m_requests.erase(mine());
            before = static_cast<long>(m_accepted) - 1;
        }
    }
    close(fd);
    return before;
}

void TestHttpServer::AcceptLoop() {
    while (WaitReady(m_listenFd, POLLIN, m_stopFd)) {
        const int client = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        std::lock_guard lock(m_mutex);
        const Response response =
            m_script.empty() ? Response() : m_script[std::min(m_accepted, m_script.size() - 1)];
        ++m_accepted;
        JoinDoneHandlers();
        Handler& handler = m_handlers.emplace_back();
        handler.thread =
            std::thread(&TestHttpServer::Handle, this, client, response, std::ref(handler.bDone));
    }
}

// Called with the lock held; a done handler takes the lock no more.
void TestHttpServer::JoinDoneHandlers() {
    for (auto handler = m_handlers.begin(); handler != m_handlers.end();) {
        if (handler->bDone) {
            handler->thread.join();
            handler = m_handlers.erase(handler);
        } else {
            ++handler;
        }
    }
}

void TestHttpServer::Handle(int client, Response response, bool& bDone) {
    Request request;
    if (ReadRequest(client, request)) {
        Responder responder;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
            responder = m_responder;
        }
        m_changed.notify_all();
        if (responder)
            response = responder(request);
        Answer(client, response);
    }
    close(client);
    std::lock_guard lock(m_mutex);
    ++m_closed;
    bDone = true;
    m_changed.notify_all();
}

void TestHttpServer::Answer(int client, const Response& response) const {
    if (!response.answer) {
        WaitForClientClose(client);
        return;
    }
    const std::string body = EncodeBody(response);
    const std::size_t sent = std::min(response.stallAfter.value_or(body.size()), body.size());
    const std::string head = EncodeHead(response);
    if (response.dripDelay.count() == 0) {
        // One write, so that the head and the body's start normally arrive together.
        if (!SendAll(client, head + body.substr(0, sent)))
            return;
    } else {
        if (!SendAll(client, head))
            return;
        for (std::size_t i = 0; i < sent; ++i) {
            if (!Pause(response.dripDelay) || !SendAll(client, std::string_view(body).substr(i, 1)))
                return;
        }
    }
    if (response.stallAfter && response.resetAtStall)
        ResetOnClose(client);
    else if (response.stallAfter)
        WaitForClientClose(client);
}

bool TestHttpServer::ReadRequest(int client, Request& request) const {
    std::string head;
    char chunk[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > kMaxRequestHead || !WaitReady(client, POLLIN, m_stopFd))
            return false;
        const ssize_t received = recv(client, chunk, sizeof chunk, 0);
        if (received <= 0)
            return false;
        head.append(chunk, static_cast<std::size_t>(received));
    }
    return ParseRequest(head, request);
}

// Never blocks past the server's end: a client that stopped reading must not hold it.
bool TestHttpServer::SendAll(int client, std::string_view bytes) const {
    while (!bytes.empty()) {
        if (!WaitReady(client, POLLOUT, m_stopFd))
            return false;
        const ssize_t sent = send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (sent < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// False when the server is being destroyed.
bool TestHttpServer::Pause(std::chrono::milliseconds delay) const {
    pollfd stop = {m_stopFd, POLLIN, 0};
    return poll(&stop, 1, static_cast<int>(delay.count())) == 0;
}

// A zero linger time makes the close send RST in place of an orderly end.
void TestHttpServer::ResetOnClose(int client) {
    const linger abort = {1, 0};
    setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

void TestHttpServer::WaitForClientClose(int client) const {
    char sink[4096];
    while (WaitReady(client, POLLIN, m_stopFd)) {
        if (recv(client, sink, sizeof sink, 0) <= 0)
            return;
    }
}

} // namespace test_support
