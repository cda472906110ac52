#pragma once

#include "tests/support/HttpScript.h"
#include "tests/support/LoopbackSocket.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A small real HTTP/1.1 server on 127.0.0.1 for tests, running on threads of its own.
//
// Each connection reads one request, records it, answers with its scripted Response and
// closes; every answer carries "Connection: close". A response can stall (never answer, or
// stop after part of the body): the connection then stays silent until the client closes it
// or the server is destroyed, so a test of a silent server ends as soon as the client gives up.
//
//     test_support::TestHttpServer server; // a free port
//     server.Serve(test_support::Response::Page("Current IP Address: 203.0.113.7"));
//     RouteCheckHost1(server.Port()); // CheckHosts.h
//     ... run the code under test ...
//     EXPECT_EQ(server.Requests().at(0).Header("User-Agent"), "CIPAddress");
namespace test_support {

class TestHttpServer {
public:
    // Listens on 127.0.0.1:`port`, 0 for a free one. Throws std::runtime_error on failure.
    explicit TestHttpServer(int port = 0);
    // Ends every connection and joins every thread.
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return m_port; }

    // Connection n gets script[n]; the last entry serves all later ones. Until the first call
    // every connection gets an empty 200 page.
    void Serve(std::vector<Response> script);
    void Serve(Response response);
    // Every later request gets what `responder` makes of it, in place of the script. It runs on
    // the connection's own thread, so several calls may overlap.
    using Responder = std::function<Response(const Request&)>;
    void AnswerWith(Responder responder);

    std::vector<Request> Requests() const;
    // Drops the requests recorded so far, so that a long run does not keep them all.
    void ForgetRequests();
    // False when fewer than `count` requests arrived within `timeout`.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // False when fewer than `count` connections ended within `timeout`; a connection that
    // stalls ends only when the client closes it.
    bool WaitForClosedConnections(std::size_t count, std::chrono::milliseconds timeout) const;
    // Connections accepted so far, those that sent no request included.
    std::size_t AcceptedConnections() const;
    // The connections made to the server before this call, accepted or still waiting to be,
    // while no other client connects: it connects once itself and counts what was accepted
    // before its own connection (the listening socket hands connections out in the order they
    // were made). Its own request ("GET /count-connections") is then forgotten, though its
    // connection counts among the accepted and closed ones. -1 when that request was not
    // received within `timeout`.
    long ConnectionsMadeBeforeNow(std::chrono::milliseconds timeout);

private:
    void AcceptLoop();
    void Handle(Socket client, Response response, bool& bDone);
    void Answer(Socket client, const Response& response) const;
    bool ReadRequest(Socket client, Request& request) const;
    bool SendAll(Socket client, std::string_view bytes) const;
    void WaitForClientClose(Socket client) const;

    int m_port = 0;
    Socket m_listenSocket;
    StopSignal m_stop; // raised once the server is being destroyed
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Response> m_script;
    Responder m_responder;
    std::vector<Request> m_requests;
    std::size_t m_accepted = 0;
    std::size_t m_closed = 0;
    // A connection's thread; joined once done, so that a long run does not keep them all.
    struct Handler {
        std::thread thread;
        bool bDone = false;
    };
    void JoinDoneHandlers();
    std::list<Handler> m_handlers;
    std::thread m_acceptor;
};

} // namespace test_support
