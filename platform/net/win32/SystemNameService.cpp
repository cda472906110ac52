#include "platform/net/SystemNameService.h"

// Winsock's header must come before <windows.h>.
#include <winsock2.h>

#include "platform/core/win32/WindowsApi.h"

#include <iphlpapi.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Winsock 1.1 for the span of one query: its calls fail until WSAStartup has run, and
// counted startups nest, so the program's threads need not know of each other.
class WinsockSession {
public:
    WinsockSession() {
        WSADATA data;
        m_ready = WSAStartup(MAKEWORD(1, 1), &data) == 0;
    }
    ~WinsockSession() {
        if (m_ready)
            WSACleanup();
    }
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;

    bool Ready() const { return m_ready; }

private:
    bool m_ready;
};

IPv4Address ToAddress(const void* address) {
    IPv4Address bytes{};
    std::memcpy(bytes.data(), address, bytes.size());
    return bytes;
}

} // namespace

bool SystemNameService::HostName(char* buffer, std::size_t size) {
    const WinsockSession winsock;
    return winsock.Ready() &&
           gethostname(buffer, static_cast<int>(std::min<std::size_t>(size, INT_MAX))) == 0;
}

std::vector<IPv4Address> SystemNameService::Resolve(const char* name) {
    const WinsockSession winsock;
    // The answer lives in storage of the calling thread's until its next call.
    const hostent* found = winsock.Ready() ? gethostbyname(name) : nullptr;
    std::vector<IPv4Address> addresses;
    if (!found || found->h_addrtype != AF_INET || found->h_length != 4)
        return addresses;
    for (char** entry = found->h_addr_list; *entry; ++entry)
        addresses.push_back(ToAddress(*entry));
    return addresses;
}

std::vector<IPv4Address> SystemNameService::InterfaceAddresses() {
    constexpr ULONG kFlags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                             GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
    // The list's size is known only by asking; it may grow between the two calls.
    ULONG size = 16 * 1024;
    std::unique_ptr<char[]> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer = std::make_unique<char[]>(size);
        result = GetAdaptersAddresses(AF_INET, kFlags, nullptr,
                                      reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.get()), &size);
    }
    std::vector<IPv4Address> addresses;
    if (result != NO_ERROR)
        return addresses;
    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.get()); adapter;
         adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK)
            continue;
        for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
            const sockaddr* address = unicast->Address.lpSockaddr;
            if (address && address->sa_family == AF_INET)
                addresses.push_back(
                    ToAddress(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr));
        }
    }
    return addresses;
}
