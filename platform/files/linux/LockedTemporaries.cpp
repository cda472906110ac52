#include "platform/files/linux/LockedTemporaries.h"

#include "platform/files/linux/Directories.h"
#include "platform/files/TemporaryNames.h"
#include "platform/files/linux/DiskSteps.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool RandomBytes(unsigned char (&random)[kTemporaryRandomBytes]) {
    return ::getrandom(random, sizeof random, 0) == static_cast<ssize_t>(sizeof random);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

FileDescriptor CreateLockedTemporary(const std::string& target, mode_t mode, std::string& name) {
    unsigned char random[kTemporaryRandomBytes];
    if (!RandomBytes(random))
        return FileDescriptor();
    name = TemporaryName(target, random);
    FileDescriptor file(DiskSteps::CreateNew(name.c_str(), mode));
    if (!file.IsOpen())
        return file;
    // A start-up between the creation and the lock may have taken the file for abandoned. A
    // file system without locks (ENOLCK) writes unlocked: no start-up removes what it cannot
    // lock.
    struct stat own, named;
    bool taken = ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (taken || ::fstat(file.Get(), &own) != 0 || ::lstat(name.c_str(), &named) != 0 ||
        !SameFile(own, named)) {
        int error = errno;
        file.Close();
        errno = error;
    }
    return file;
}

void RemoveAbandonedTemporaries(const std::string& target) {
    std::string directory = DirectoryOf(target);
    std::string base = target.substr(target.rfind('/') + 1);
    struct CloseDir {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    std::unique_ptr<DIR, CloseDir> dir(::opendir(directory.c_str()));
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsTemporaryName<char>(entry->d_name, base))
            continue;
        std::string name = directory + "/" + entry->d_name;
        FileDescriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat status, named;
        // Locked, it is being written; the name is checked again under the lock, for a
        // writer may have renamed it meanwhile.
        if (file.IsOpen() && ::fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0 && ::lstat(name.c_str(), &named) == 0 &&
            SameFile(status, named))
            DiskSteps::Unlink(name.c_str());
    }
}
