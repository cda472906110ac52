/*
 * Collects the disk-changing calls made between Start and Stop as an ordered list of steps. The
 * system-call wrappers report here after a call has succeeded; plain writes arrive through
 * FileFault's watcher, which Start installs and Stop removes. Steps made through a descriptor
 * carry the file's inode, while renames, links and unlinks carry paths.
 */
#include "tests/support/seams/linux/SaveTrace.h"

#include "tests/support/seams/FileFault.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// No lock guards these two, so recording expects its calls from one thread at a time.
bool g_recording = false;
std::vector<SaveTrace::Step> g_steps;

// The calls that work on paths rely on this check alone; those on descriptors also check earlier,
// to spare the fstat and the copying while nothing is recorded.
void Record(SaveTrace::Step step) {
    if (g_recording)
        g_steps.push_back(std::move(step));
}

SaveTrace::Step OnDescriptor(SaveTrace::Kind kind, int fd) {
    struct stat status {};
    ::fstat(fd, &status);
    SaveTrace::Step step{kind};
    step.file = status.st_ino;
    step.folder = S_ISDIR(status.st_mode);
    return step;
}

// The descriptor's own position has moved past the bytes by now.
void WrittenAtPosition(int fd, const void* bytes, std::size_t count) {
    // A write of 20 bytes that began at 100 leaves the position at 120, and taking off the count
    // gives 100 back.
    if (g_recording)
        SaveTrace::Written(fd, ::lseek(fd, 0, SEEK_CUR) - static_cast<off_t>(count), bytes, count);
}

} // namespace

void SaveTrace::Start() {
    g_steps.clear();
    g_recording = true;
    FileFault::WatchWrites(WrittenAtPosition);
}

std::vector<SaveTrace::Step> SaveTrace::Stop() {
    g_recording = false;
    FileFault::WatchWrites(nullptr);
    // Moves the steps out and leaves the list empty, so a second Stop returns nothing.
    return std::exchange(g_steps, {});
}

void SaveTrace::Written(int fd, off_t offset, const void* bytes, std::size_t count) {
    if (!g_recording)
        return;
    Step step = OnDescriptor(Kind::Write, fd);
    step.offset = offset;
    // The bytes are copied, since the caller may reuse its buffer before the trace is read.
    step.bytes.assign(static_cast<const char*>(bytes), count);
    Record(std::move(step));
}

void SaveTrace::Truncated(int fd, off_t size) {
    if (!g_recording)
        return;
    Step step = OnDescriptor(Kind::Truncate, fd);
    step.size = size;
    Record(std::move(step));
}

void SaveTrace::Reserved(int fd, off_t offset, off_t size) {
    if (!g_recording)
        return;
    Step step = OnDescriptor(Kind::Reserve, fd);
    step.offset = offset;
    step.size = size;
    Record(std::move(step));
}

void SaveTrace::Synced(int fd) {
    if (g_recording)
        Record(OnDescriptor(Kind::Sync, fd));
}

void SaveTrace::Created(const char* path, int fd, int flags) {
    if (!g_recording)
        return;
    Step step = OnDescriptor(Kind::Create, fd);
    // This step holds both path and inode, which ties later steps on the descriptor to a name.
    step.path = path;
    step.flags = static_cast<unsigned int>(flags);
    Record(std::move(step));
}

void SaveTrace::Renamed(const char* from, const char* to, unsigned int flags) {
    Step step{Kind::Rename};
    step.path = from;
    step.to = to;
    step.flags = flags;
    Record(std::move(step));
}

void SaveTrace::Linked(const char* from, const char* to) {
    Step step{Kind::Link};
    step.path = from;
    step.to = to;
    Record(std::move(step));
}

void SaveTrace::Unlinked(const char* path) {
    Step step{Kind::Unlink};
    step.path = path;
    Record(std::move(step));
}
