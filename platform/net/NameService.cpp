/*
 * Puts the rules callers rely on over the raw answers of NetCalls: host names end in a zero byte,
 * and IPv4 answers hold no loopback address.
 */
#include "platform/net/NameService.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ThreadStop.h"
#include "platform/net/NetCalls.h"

#include <memory>
#include <new>
#include <string>

namespace {

bool IsLoopback(const IPv4Address& address) {
    return address[0] == 127;
}

std::vector<IPv4Address> WithoutLoopback(std::vector<IPv4Address> addresses) {
    std::erase_if(addresses, IsLoopback);
    return addresses;
}

} // namespace

void NameService::GetHostName(char* buffer, int size) {
    if (size <= 0)
        return;
    const auto bytes = static_cast<std::size_t>(size);
    // After a failure the buffer may hold a cut name without an end, so it is emptied.
    if (!NetCalls::HostName(buffer, bytes))
        buffer[0] = '\0';
    buffer[size - 1] = '\0'; // a name that filled the buffer is cut, never left open
}

std::vector<IPv4Address> NameService::ResolveIPv4(const char* name) {
    // A stopped thread sends no query.
    if (!name || ThreadStop::Requested())
        return {};
    try {
        const std::vector<IPv4Address> answer = NetCalls::Resolve(name);
        // An unresolved name must stop here, or the fallback below would answer it with this
        // computer's own addresses.
        if (answer.empty())
            return {};
        std::vector<IPv4Address> addresses = WithoutLoopback(answer);
        if (!addresses.empty())
            return addresses;
        // Reached only when every address found was loopback.
        return WithoutLoopback(NetCalls::InterfaceAddresses());
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}
