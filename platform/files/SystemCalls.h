#pragma once

#include <sys/types.h>

// The file layer's calls that move bytes, in a unit of their own that the program links as it
// is; the tests link one in its place that fails them on demand (tests/support/seams). Each is
// the system's call of the same name.
namespace SystemCalls {
ssize_t Read(int fd, void* buffer, unsigned int count);
ssize_t Write(int fd, const void* bytes, unsigned int count);
} // namespace SystemCalls
