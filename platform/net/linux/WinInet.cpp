/*
 * Offers WinInet-style calls over HttpTransfer. InternetOpen makes a session handle that carries
 * the agent, InternetOpenUrl uses it to open a transfer under a second handle, and
 * InternetReadFile reads from that one. The caller owns both handles and ends each with
 * InternetCloseHandle.
 */
#include "platform/net/WinInet.h"

#include "platform/core/Exceptions.h"
#include "platform/net/NetCalls.h"
#include "platform/net/linux/HttpTransfer.h"

#include <memory>
#include <new>
#include <string>

namespace {

// Every HINTERNET points at one of these, so that InternetCloseHandle can close either kind.
class InternetHandle {
public:
    virtual ~InternetHandle() = default;
};

class SessionHandle final : public InternetHandle {
public:
    explicit SessionHandle(std::string agent) : m_agent(std::move(agent)) {}
    const std::string& Agent() const { return m_agent; }

private:
    std::string m_agent;
};

class UrlHandle final : public InternetHandle {
public:
    HttpTransfer transfer;
};

// Gives null for a null handle or one of the other kind, so a session passed to InternetReadFile
// is refused. The handle must still be open, since the dynamic_cast reads the object.
template <typename Kind> Kind* As(HINTERNET handle) {
    return dynamic_cast<Kind*>(static_cast<InternetHandle*>(handle));
}

// Taking the base type matters: the void pointer then holds an InternetHandle address, which is
// what the casts back expect.
HINTERNET ToHandle(std::unique_ptr<InternetHandle> handle) {
    return handle.release();
}

} // namespace

HINTERNET InternetOpen(const char* agent, DWORD /*accessType*/, const char* /*proxy*/,
                       const char* /*proxyBypass*/, DWORD /*flags*/) {
    if (!NetCalls::SessionAllowed() || !HttpTransfer::LibraryReady())
        return nullptr;
    try {
        return ToHandle(std::make_unique<SessionHandle>(agent ? agent : ""));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

HINTERNET InternetOpenUrl(HINTERNET internet, const char* url, const char* /*headers*/,
                          DWORD /*headersLength*/, DWORD /*flags*/, DWORD_PTR /*context*/) {
    const SessionHandle* session = As<SessionHandle>(internet);
    if (!session || !url)
        return nullptr;
    NetCalls::OpeningUrl();
    try {
        auto handle = std::make_unique<UrlHandle>();
        if (!handle->transfer.Open(url, session->Agent()))
            return nullptr;
        return ToHandle(std::move(handle));
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD bytesToRead, DWORD* bytesRead) {
    if (bytesRead)
        *bytesRead = 0;
    UrlHandle* url = As<UrlHandle>(file);
    if (!url || (!buffer && bytesToRead > 0))
        return FALSE;
    const HttpTransfer::ReadResult result =
        url->transfer.Read(static_cast<char*>(buffer), bytesToRead);
    if (bytesRead)
        *bytesRead = static_cast<DWORD>(result.bytes);
    // FALSE can come with bytes: if 1000 are wanted and the body stalls after 300, bytesRead is
    // 300. A body that ends properly there gives TRUE with 300, then TRUE with 0.
    return result.clean ? TRUE : FALSE;
}

BOOL InternetCloseHandle(HINTERNET handle) {
    if (!handle)
        return FALSE;
    // The virtual destructor also ends a URL's transfer. A URL handle keeps no pointer to its
    // session, so the two may be closed in either order.
    delete static_cast<InternetHandle*>(handle);
    return TRUE;
}
