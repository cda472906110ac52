/*
 * Offers the WinInet calls over HttpSession. InternetOpen wraps a session and InternetOpenUrl a
 * transfer, each in a heap object whose address is the HINTERNET; InternetReadFile reads from the
 * transfer, and InternetCloseHandle deletes either kind. The calls check the handle's kind before
 * using it and let no std::bad_alloc out.
 */
#include "platform/net/WinInet.h"

#include "platform/core/Exceptions.h"
#include "platform/net/HttpSession.h"

#include <memory>
#include <new>
#include <utility>

namespace {

// Every HINTERNET points at one of these, so that InternetCloseHandle can close either kind.
class InternetHandle {
public:
    // Being virtual, it lets InternetCloseHandle delete through the base and gives As the run-time
    // type that dynamic_cast needs.
    virtual ~InternetHandle() = default;
};

class SessionHandle final : public InternetHandle {
public:
    explicit SessionHandle(std::unique_ptr<HttpSession> opened) : session(std::move(opened)) {}

    const std::unique_ptr<HttpSession> session;
};

class UrlHandle final : public InternetHandle {
public:
    explicit UrlHandle(std::unique_ptr<HttpSession::Transfer> opened)
        : transfer(std::move(opened)) {}

    const std::unique_ptr<HttpSession::Transfer> transfer;
};

// Null for a null handle or one of the other kind. The void pointer must have been made from an
// InternetHandle pointer, as ToHandle does; a closed handle must not come here.
template <typename Kind> Kind* As(HINTERNET handle) {
    return dynamic_cast<Kind*>(static_cast<InternetHandle*>(handle));
}

// Ownership passes to the caller until InternetCloseHandle.
HINTERNET ToHandle(std::unique_ptr<InternetHandle> handle) {
    return handle.release();
}

} // namespace

HINTERNET InternetOpen(const char* agent, DWORD /*accessType*/, const char* /*proxy*/,
                       const char* /*proxyBypass*/, DWORD /*flags*/) {
    try {
        std::unique_ptr<HttpSession> session = HttpSession::Open(agent ? agent : "");
        if (!session)
            return nullptr;
        return ToHandle(std::make_unique<SessionHandle>(std::move(session)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

HINTERNET InternetOpenUrl(HINTERNET internet, const char* url, const char* /*headers*/,
                          DWORD /*headersLength*/, DWORD /*flags*/, DWORD_PTR /*context*/) {
    const SessionHandle* session = As<SessionHandle>(internet);
    // MayOpenUrl is asked last, so only for a valid session and URL.
    if (!session || !url || !HttpSession::MayOpenUrl())
        return nullptr;
    try {
        std::unique_ptr<HttpSession::Transfer> transfer = session->session->OpenUrl(url);
        if (!transfer)
            return nullptr;
        return ToHandle(std::make_unique<UrlHandle>(std::move(transfer)));
    } catch (const std::bad_alloc&) {
        // Unlike InternetOpen, which returns NULL, this call reports exhausted memory by throwing,
        // so NULL here means that the URL did not open.
        throw CMemoryException();
    }
}

BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD bytesToRead, DWORD* bytesRead) {
    // Cleared first, so that every early return leaves a count of 0.
    if (bytesRead)
        *bytesRead = 0;
    const UrlHandle* url = As<UrlHandle>(file);
    if (!url || (!buffer && bytesToRead > 0))
        return FALSE;
    try {
        const HttpSession::ReadResult result =
            url->transfer->Read(static_cast<char*>(buffer), bytesToRead);
        // Stored before the result is judged: a read of 1000 bytes that stalls after 300 gives 300
        // and FALSE.
        if (bytesRead)
            *bytesRead = static_cast<DWORD>(result.bytes);
        return result.clean ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

BOOL InternetCloseHandle(HINTERNET handle) {
    if (!handle)
        return FALSE;
    delete static_cast<InternetHandle*>(handle);
    return TRUE;
}
