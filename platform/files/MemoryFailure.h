#pragma once

#include <new>

// A whole-file operation that runs out of memory fails rather than throws: it stops before
// any step that would leave a file other than the operation's own rules allow.
template <typename Result, typename Work> Result FailingWithoutMemory(Result failure, Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return failure;
    }
}
