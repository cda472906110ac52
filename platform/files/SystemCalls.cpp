/*
 * Forwards each call straight to the system, leaving its result and errno untouched.
 */
#include "platform/files/SystemCalls.h"

#include <unistd.h>

ssize_t SystemCalls::Read(int fd, void* buffer, unsigned int count) {
    return ::read(fd, buffer, count);
}

ssize_t SystemCalls::Write(int fd, const void* bytes, unsigned int count) {
    return ::write(fd, bytes, count);
}
