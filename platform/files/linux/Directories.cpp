/*
 * Finds a path's parent directory from its text alone, and flushes a directory through a
 * short-lived descriptor.
 */
#include "platform/files/linux/Directories.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/linux/DiskSteps.h"

#include <fcntl.h>
#include <unistd.h>

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // The root keeps its slash: "/a" gives "/", while "/a/b" gives "/a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SyncDirectory(const std::string& directory) {
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return !dir.IsOpen() || DiskSteps::Sync(dir.Get());
}
