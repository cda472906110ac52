/*
 * Implements HttpSession on top of HttpTransfer. A session holds only the agent string, and each
 * URL opened through it gets a transfer with its own curl handles, so a transfer can outlive the
 * session that opened it.
 */
#include "platform/net/HttpSession.h"

#include "platform/net/linux/HttpTransfer.h"

#include <memory>
#include <string>
#include <utility>

namespace {

class TransferCurl final : public HttpSession::Transfer {
public:
    HttpSession::ReadResult Read(char* buffer, std::size_t size) override {
        return m_transfer.Read(buffer, size);
    }
    bool Open(const std::string& url, const std::string& agent) {
        return m_transfer.Open(url, agent);
    }

private:
    HttpTransfer m_transfer;
};

class HttpSessionCurl final : public HttpSession {
public:
    explicit HttpSessionCurl(std::string agent) : m_agent(std::move(agent)) {}

    std::unique_ptr<Transfer> OpenUrl(const std::string& url) override {
        auto transfer = std::make_unique<TransferCurl>();
        // A failed open drops the transfer here, and its destructor frees whatever handles and
        // lists had been made by then.
        if (!transfer->Open(url, m_agent))
            return nullptr;
        return transfer;
    }

private:
    std::string m_agent;
};

} // namespace

std::unique_ptr<HttpSession> HttpSession::Open(const std::string& agent) {
    if (!HttpTransfer::LibraryReady())
        return nullptr;
    return std::make_unique<HttpSessionCurl>(agent);
}

// The transfer looks at the thread's stop itself, as it opens.
bool HttpSession::MayOpenUrl() {
    return true;
}
