#pragma once

#include <atomic>
#include <memory>

// Cooperative stop of the calling thread. The thread layer binds a flag to each thread it
// starts; blocking calls of the layer (HTTP transfers) give up early once the flag is set, and
// the thread's own code checks it between steps.
namespace ThreadStop {

using Flag = std::shared_ptr<std::atomic<bool>>;

void BindToThisThread(Flag flag);
// False on a thread that has no flag.
bool Requested();
// The calling thread's flag, for a thread that works on its behalf; null when it has none.
Flag OfThisThread();

} // namespace ThreadStop
