#include "platform/net/NameService.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ThreadStop.h"
#include "platform/net/NetTestSeams.h"
#include "platform/net/SystemNameService.h"

#include <cstring>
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
    if (const auto fake = NetTestSeams::InjectedNameService())
        std::strncpy(buffer, fake->hostName.c_str(), bytes);
    else if (!SystemNameService::HostName(buffer, bytes))
        buffer[0] = '\0';
    buffer[size - 1] = '\0'; // a name that filled the buffer is cut, never left open
}

std::vector<IPv4Address> NameService::ResolveIPv4(const char* name) {
    // A stopped thread sends no query.
    if (!name || ThreadStop::Requested())
        return {};
    try {
        const auto fake = NetTestSeams::InjectedNameService();
        const std::vector<IPv4Address> answer =
            fake ? (fake->hostName == name ? fake->addresses : std::vector<IPv4Address>())
                 : SystemNameService::Resolve(name);
        if (answer.empty())
            return {};
        std::vector<IPv4Address> addresses = WithoutLoopback(answer);
        if (!addresses.empty())
            return addresses;
        return WithoutLoopback(fake ? fake->interfaceAddresses
                                    : SystemNameService::InterfaceAddresses());
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}
