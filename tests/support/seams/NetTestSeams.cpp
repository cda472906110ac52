/*
 * Keeps one process-wide set of network overrides behind a single mutex. Tests write it through
 * the setters, and the readers get copies, so what they hold does not change once the lock is
 * released.
 */
#include "tests/support/seams/NetTestSeams.h"

#include <map>
#include <mutex>

namespace {

struct SeamState {
    std::mutex mutex;
    std::map<std::string, int> connectTo;
    NetBounds bounds = kDefaultNetBounds;
    std::optional<NetTestSeams::FakeNameService> nameService;
};

// Never destroyed, as the thread registry and the window queue: a stopped worker, detached,
// may still read the seams on its way out while the process runs its static destructors.
SeamState& State() {
    // A function's static is initialized once even when several threads arrive first together, so
    // this needs no lock of its own.
    static SeamState* const state = new SeamState;
    return *state;
}

} // namespace

void NetTestSeams::ConnectTo(const std::string& hostAndPort, int localPort) {
    std::lock_guard lock(State().mutex);
    // A second route for the same host and port replaces the first.
    State().connectTo[hostAndPort] = localPort;
}

void NetTestSeams::SetBounds(const NetBounds& bounds) {
    std::lock_guard lock(State().mutex);
    State().bounds = bounds;
}

void NetTestSeams::InjectNameService(const FakeNameService& fake) {
    std::lock_guard lock(State().mutex);
    State().nameService = fake;
}

void NetTestSeams::Reset() {
    std::lock_guard lock(State().mutex);
    State().connectTo.clear();
    State().bounds = kDefaultNetBounds;
    State().nameService.reset();
}

std::vector<std::string> NetTestSeams::ConnectToEntries() {
    std::lock_guard lock(State().mutex);
    std::vector<std::string> entries;
    for (const auto& [hostAndPort, localPort] : State().connectTo)
        entries.push_back(hostAndPort + ":127.0.0.1:" + std::to_string(localPort));
    return entries;
}

NetBounds NetTestSeams::Bounds() {
    std::lock_guard lock(State().mutex);
    return State().bounds;
}

std::optional<NetTestSeams::FakeNameService> NetTestSeams::InjectedNameService() {
    std::lock_guard lock(State().mutex);
    return State().nameService;
}
