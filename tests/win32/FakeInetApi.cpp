/*
 * Serves pages from memory behind the InetApi calls, with one mutex-guarded state shared by those
 * calls and the test's controls. A test registers a body first; Open then gives a session value,
 * OpenUrl a value for a registered url, and Available and Read follow that value's offset until
 * Close frees it. A held page parks Available on the condition variable until Release.
 */
#include "tests/win32/FakeInetApi.h"

#include "platform/net/win32/InetApi.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

namespace {

struct Page {
    std::string body;
    bool held = false;
};

struct Handle {
    std::string url; // empty for a session
    std::size_t offset = 0;
};

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Page> pages;
    std::map<std::uintptr_t, Handle> open;
    bool released = false;
    int releasedCalls = 0;
    int closedValueCalls = 0;
};

State& Fake() {
    static State* const state = new State; // detached calls may outlive a test
    return *state;
}

void* Allocate(State& state, Handle handle) {
    // The search starts at 1, so null is never a handle: with 1 and 3 open it gives 2.
    std::uintptr_t value = 1;
    while (state.open.count(value))
        ++value;
    state.open[value] = std::move(handle);
    return reinterpret_cast<void*>(value);
}

// The caller holds the mutex. Null and closed values miss alike and are counted; the pointer is
// good only until its entry is erased.
Handle* Find(State& state, void* value) {
    const auto found = state.open.find(reinterpret_cast<std::uintptr_t>(value));
    if (found != state.open.end())
        return &found->second;
    ++state.closedValueCalls;
    return nullptr;
}

} // namespace

void* InetApi::Open(const std::string&) {
    State& state = Fake();
    std::lock_guard lock(state.mutex);
    return Allocate(state, Handle{});
}

void* InetApi::OpenUrl(void* session, std::string url, const std::string&, int, Timeouts,
                       const std::function<bool()>&) {
    State& state = Fake();
    std::lock_guard lock(state.mutex);
    if (!Find(state, session) || !state.pages.count(url))
        return nullptr;
    return Allocate(state, Handle{url});
}

bool InetApi::Available(void* url, std::uint32_t& bytes) {
    State& state = Fake();
    std::unique_lock lock(state.mutex);
    Handle* handle = Find(state, url);
    if (handle && state.pages[handle->url].held) {
        // Waiting gives up the mutex, so the handle may be closed and its value given out again
        // meanwhile: the pointer found before is stale afterwards.
        state.changed.wait(lock, [&] { return state.released; });
        ++state.releasedCalls;
        // WaitForReleasedCalls sleeps on this same condition variable.
        state.changed.notify_all();
        handle = Find(state, url); // whatever has the value now
    }
    if (!handle)
        return false;
    bytes = static_cast<std::uint32_t>(state.pages[handle->url].body.size() - handle->offset);
    return true;
}

bool InetApi::Read(void* url, char* buffer, std::uint32_t size, std::uint32_t& read) {
    State& state = Fake();
    std::lock_guard lock(state.mutex);
    Handle* handle = Find(state, url);
    if (!handle)
        return false;
    const std::string& body = state.pages[handle->url].body;
    // A body of 5 bytes read with size 64 gives 5, then 0 with true: the end of the data.
    read = static_cast<std::uint32_t>(std::min<std::size_t>(size, body.size() - handle->offset));
    std::memcpy(buffer, body.data() + handle->offset, read);
    handle->offset += read;
    return true;
}

void InetApi::Close(void* handle) {
    State& state = Fake();
    std::lock_guard lock(state.mutex);
    if (Find(state, handle))
        state.open.erase(reinterpret_cast<std::uintptr_t>(handle));
}

void FakeInet::Serve(const std::string& url, const std::string& body, bool held) {
    State& state = Fake();
    std::lock_guard lock(state.mutex);
    state.pages[url] = Page{body, held};
}

void FakeInet::Release() {
    State& state = Fake();
    std::lock_guard lock(state.mutex);
    // Stays set until Reset(), so a held page asked for later does not block.
    state.released = true;
    state.changed.notify_all();
}

bool FakeInet::WaitForReleasedCalls(std::chrono::milliseconds timeout) {
    State& state = Fake();
    std::unique_lock lock(state.mutex);
    return state.changed.wait_for(lock, timeout, [&] { return state.releasedCalls > 0; });
}

int FakeInet::CallsOnClosedValues() {
    State& state = Fake();
    std::lock_guard lock(state.mutex);
    return state.closedValueCalls;
}

// Handles still open stay in the table, so a test closes its own.
void FakeInet::Reset() {
    State& state = Fake();
    std::lock_guard lock(state.mutex);
    state.pages.clear();
    state.released = false;
    state.releasedCalls = 0;
    state.closedValueCalls = 0;
}
