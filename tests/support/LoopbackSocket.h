#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// TCP sockets on 127.0.0.1 for the test servers, over the system's own sockets interface.
namespace test_support {

// A socket of the system's: a descriptor on Linux, a SOCKET on Windows.
using Socket = std::intptr_t;
inline constexpr Socket kNoSocket = -1;

// A TCP socket bound to 127.0.0.1:`port` (0: a free port), with the port it got in `boundPort`.
// Throws std::runtime_error on failure.
Socket BindLoopback(int port, int& boundPort);
// Throws std::runtime_error on failure.
void Listen(Socket socket);
// kNoSocket on failure.
Socket Accept(Socket listener);
// A blocking TCP connection to 127.0.0.1:`port`; kNoSocket on failure.
Socket ConnectLoopback(int port);
// Bytes received, 0 at the peer's end, negative on failure.
long Receive(Socket socket, char* buffer, std::size_t size);
// Bytes sent, 0 when the socket takes none now, negative on failure. Never raises SIGPIPE.
long SendSome(Socket socket, const char* bytes, std::size_t size);
// A zero linger time makes the close send RST in place of an orderly end.
void ResetOnClose(Socket socket);
void CloseSocket(Socket socket);

// Raised once, it ends every wait on it.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    void Raise();
    // False once raised; otherwise true after `delay`.
    bool Sleep(std::chrono::milliseconds delay) const;
    // Waits until `socket` is ready to read (or to write); false on stop or error.
    bool WaitReady(Socket socket, bool forWriting) const;

private:
    Socket m_socket = kNoSocket;
};

} // namespace test_support
