#pragma once

#include <chrono>
#include <string>

// Stands in for the system's WinInet calls under the layer's own WinInet functions. Handle
// values are small numbers, and a closed one is the first given out again, as a system may:
// a call made with a closed value then reaches whatever handle has it now.
namespace FakeInet {

// The body served for `url`; with `held`, waiting for its bytes blocks until Release().
void Serve(const std::string& url, const std::string& body, bool held = false);
void Release();
// False when no held wait was released and then came back within `timeout`.
bool WaitForReleasedCalls(std::chrono::milliseconds timeout);
// Calls made with a value no open handle had at the time.
int CallsOnClosedValues();
void Reset();

} // namespace FakeInet
