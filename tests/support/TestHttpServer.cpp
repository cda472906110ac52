/*
 * Serves scripted HTTP answers to tests: one thread accepts connections and starts a handler
 * thread for each, which reads a request, records it, answers and closes. The script, responder,
 * requests, counters and handler list are shared under m_mutex. Handlers notify m_changed after
 * recording a request and after closing, which wakes the methods that wait for a count. The
 * server's threads wait on sockets through m_stop, so that destruction can end them before
 * joining.
 */
#include "tests/support/TestHttpServer.h"

#include "tests/support/HelperThreads.h"
#include "tests/support/LoopbackSocket.h"

#include <algorithm>

namespace test_support {

namespace {

// Checked before each read of at most 4096 bytes, so a head can grow to 65536 + 4096 = 69632 bytes
// before it is refused.
constexpr std::size_t kMaxRequestHead = 64 * 1024;

} // namespace

TestHttpServer::TestHttpServer(int port) : m_listenSocket(BindLoopback(port, m_port)) {
    try {
        Listen(m_listenSocket);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the socket must be closed here.
        CloseSocket(m_listenSocket);
        throw;
    }
    // Started last: the thread uses the socket and the other members at once, and m_acceptor is
    // declared after all of them.
    m_acceptor = std::thread(&TestHttpServer::AcceptLoop, this);
}

TestHttpServer::~TestHttpServer() {
    m_stop.Raise();
    // The acceptor goes first, as it alone adds and erases handlers; the list can then be walked
    // without the lock, which the handlers still need in order to finish.
    m_acceptor.join();
    for (Handler& handler : m_handlers)
        handler.thread.join();
    CloseSocket(m_listenSocket);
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
    // The count is tested before sleeping, so requests recorded before the call count too.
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
    const Socket socket = ConnectLoopback(m_port);
    if (socket == kNoSocket)
        return -1;
    const std::string request = "GET " + std::string(kTarget) + " HTTP/1.1\r\nHost: test\r\n\r\n";
    long before = -1;
    if (SendAll(socket, request)) {
        std::unique_lock lock(m_mutex);
        const auto mine = [&] {
            return std::find_if(m_requests.begin(), m_requests.end(),
                                [&](const Request& r) { return r.target == kTarget; });
        };
        // The search runs anew each time, since a request recorded meanwhile may move the vector's
        // elements.
        if (m_changed.wait_for(lock, timeout, [&] { return mine() != m_requests.end(); })) {
            m_requests.erase(mine());
            // Less its own connection: with three made earlier, m_accepted is 4 here and the
            // result 3.
            before = static_cast<long>(m_accepted) - 1;
        }
    }
    CloseSocket(socket);
    return before;
}

void TestHttpServer::AcceptLoop() {
    MarkHelperThread();
    while (m_stop.WaitReady(m_listenSocket, false)) {
        const Socket client = Accept(m_listenSocket);
        if (client == kNoSocket)
            continue;
        std::lock_guard lock(m_mutex);
        // m_accepted counts from the server's start, not from the last Serve. With two entries the
        // third connection gets min(2, 1), the second entry. The copy keeps a later Serve from
        // changing this answer.
        const Response response =
            m_script.empty() ? Response() : m_script[std::min(m_accepted, m_script.size() - 1)];
        ++m_accepted;
        JoinDoneHandlers();
        // A list, because the thread keeps a reference to bDone that must survive other handlers
        // being added or erased.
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

void TestHttpServer::Handle(Socket client, Response response, bool& bDone) {
    MarkHelperThread();
    Request request;
    if (ReadRequest(client, request)) {
        Responder responder;
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
            // Copied so that it runs without the lock: calls can overlap, and a responder may use
            // the server's own methods.
            responder = m_responder;
        }
        m_changed.notify_all();
        if (responder)
            response = responder(request);
        Answer(client, response);
    }
    // Closed before it is counted, so whoever sees the new m_closed knows the socket is gone. A
    // connection without a readable request is counted too.
    CloseSocket(client);
    std::lock_guard lock(m_mutex);
    ++m_closed;
    bDone = true;
    m_changed.notify_all();
}

void TestHttpServer::Answer(Socket client, const Response& response) const {
    if (!response.answer) {
        WaitForClientClose(client);
        return;
    }
    const std::string body = EncodeBody(response);
    // Without stallAfter the whole body goes out; a stallAfter of 10 sends 10 bytes of a longer
    // body, but all of a 4-byte one.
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
            if (!m_stop.Sleep(response.dripDelay) ||
                !SendAll(client, std::string_view(body).substr(i, 1)))
                return;
        }
    }
    // The reset happens when Handle closes the socket, right after this returns.
    if (response.stallAfter && response.resetAtStall)
        ResetOnClose(client);
    else if (response.stallAfter)
        WaitForClientClose(client);
}

bool TestHttpServer::ReadRequest(Socket client, Request& request) const {
    std::string head;
    char chunk[4096];
    // The whole head is searched again, as the blank line may be split between two reads.
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > kMaxRequestHead || !m_stop.WaitReady(client, false))
            return false;
        const long received = Receive(client, chunk, sizeof chunk);
        if (received <= 0)
            return false;
        head.append(chunk, static_cast<std::size_t>(received));
    }
    return ParseRequest(head, request);
}

// Never blocks past the server's end: a client that stopped reading must not hold it.
bool TestHttpServer::SendAll(Socket client, std::string_view bytes) const {
    while (!bytes.empty()) {
        if (!m_stop.WaitReady(client, true))
            return false;
        const long sent = SendSome(client, bytes.data(), bytes.size());
        if (sent < 0)
            return false;
        // A send may take only part of the bytes; the rest waits for the next round.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void TestHttpServer::WaitForClientClose(Socket client) const {
    char sink[4096];
    while (m_stop.WaitReady(client, false)) {
        // Whatever the client still sends is discarded; only its close or an error ends the wait
        // here.
        if (Receive(client, sink, sizeof sink) <= 0)
            return;
    }
}

} // namespace test_support
