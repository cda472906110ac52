#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// The recording mode of the tests' SystemCalls units: while on, each call that changed the disk
// is taken as the system took it and kept as a step, so that a model can replay what a power cut
// at any point may leave. A descriptor's call names its file by inode, for the product opens an
// existing file with the system's open, which no seam sees.
namespace SaveTrace {

enum class Kind { Write, Truncate, Reserve, Sync, Create, Rename, Link, Unlink };

struct Step {
    explicit Step(Kind stepKind) : kind(stepKind) {}

    Kind kind;
    ino_t file = 0;         // what a descriptor's call reached, and what Create made
    bool folder = false;    // a Sync of a folder
    std::string path;       // Create, Unlink; the source of Rename and Link
    std::string to;         // the target of Rename and Link
    off_t offset = 0;       // Write, Reserve
    std::string bytes;      // Write
    off_t size = 0;         // Truncate, Reserve
    unsigned int flags = 0; // Rename's flags, Create's open flags
};

void Start();
// Ends the recording; the steps since Start, in their order.
std::vector<Step> Stop();

// For the seam's units, after a call that succeeded.
void Written(int fd, off_t offset, const void* bytes, std::size_t count);
void Truncated(int fd, off_t size);
void Reserved(int fd, off_t offset, off_t size);
void Synced(int fd);
void Created(const char* path, int fd, int flags);
void Renamed(const char* from, const char* to, unsigned int flags);
void Linked(const char* from, const char* to);
void Unlinked(const char* path);

} // namespace SaveTrace
