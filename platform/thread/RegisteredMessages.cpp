/*
 * Numbers message names in the order of their first registration.
 */
#include "platform/thread/Messages.h"

#include <map>
#include <string>

namespace {
constexpr UINT kFirstRegistered = 0xC000;
} // namespace

UINT RegisterWindowMessage(const char* name) {
    static std::map<std::string, UINT> registered;
    if (!name || !*name)
        return 0;
    // A known name keeps its number: A, B, A give 0xC000, 0xC001, 0xC000.
    const UINT next = kFirstRegistered + static_cast<UINT>(registered.size());
    return registered.try_emplace(name, next).first->second;
}
