#pragma once

#include <cstddef>
#include <sys/types.h>

// The calls by which a save changes the disk, in a unit of their own that the program links as
// it is; the tests link one in its place that stops or fails any of them (tests/support/seams).
// Each is the system's call of the same name, unless said otherwise.
namespace SystemCalls {
int Fsync(int fd);
int Ftruncate(int fd, off_t size);
// fallocate that keeps the file's size; 0 at once for no bytes.
int Reserve(int fd, off_t offset, off_t size);
ssize_t Pwrite(int fd, const void* bytes, std::size_t count, off_t offset);
// renameat2 in the current directory.
int Rename(const char* from, const char* to, unsigned int flags);
int Link(const char* from, const char* to);
int Unlink(const char* path);
int Open(const char* path, int flags, mode_t mode);
} // namespace SystemCalls
