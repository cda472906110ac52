#include "platform/files/FileSystem.h"

#include "platform/files/Directories.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where a write to `path` lands: the target of a symbolic link, or the path itself.
bool ResolveTarget(const char* path, std::string& target) {
    struct stat status;
    if (::lstat(path, &status) != 0 || !S_ISLNK(status.st_mode)) {
        target = path;
        return true;
    }
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path, nullptr), &std::free);
    if (!resolved)
        return false;
    target = resolved.get();
    return true;
}

// Write access as a read-only attribute would judge it: refused when no one may write, even
// to the superuser, whom access() never refuses.
bool MayWrite(const std::string& path, const struct stat& status) {
    return (status.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Writes `bytes` to a new file at `temp`, with the target's permissions when it has some,
// and flushes it to the disk.
bool WriteTemporary(const std::string& temp, std::string_view bytes, const struct stat* target) {
    FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.IsOpen())
        return false;
    if (target && ::fchmod(file.Get(), target->st_mode & 07777) != 0)
        return false;
    return file.WriteAll(bytes) && ::fsync(file.Get()) == 0 && file.Close();
}

bool Replace(const char* path, std::string_view bytes) {
    std::string target;
    if (!path || !*path || !ResolveTarget(path, target))
        return false;

    struct stat targetStatus;
    bool exists = ::stat(target.c_str(), &targetStatus) == 0;
    if (exists && (!S_ISREG(targetStatus.st_mode) || !MayWrite(target, targetStatus)))
        return false;
    std::string directory = DirectoryOf(target);
    struct stat directoryStatus;
    if (::stat(directory.c_str(), &directoryStatus) != 0 || !MayWrite(directory, directoryStatus))
        return false;

    // One name per process: writes run on one thread, and a file left by an earlier process
    // with the same id is a remnant of a crash.
    std::string temp = target + "." + std::to_string(::getpid()) + ".tmp";
    ::unlink(temp.c_str());
    if (!WriteTemporary(temp, bytes, exists ? &targetStatus : nullptr) ||
        ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the directory; a failure here loses nothing.
    SyncDirectory(directory);
    return true;
}

} // namespace

bool ReplaceFileContent(const char* path, std::string_view bytes) {
    try {
        return Replace(path, bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
}
