#include "platform/files/NumberedCopy.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NumberedCopies.h"
#include "platform/files/linux/Directories.h"
#include "platform/files/linux/DiskSteps.h"
#include "platform/files/linux/LockedTemporaries.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr char kAccessAcl[] = "system.posix_acl_access";

// The file's ACL given to the copy, or an ACL that the folder gave it taken away.
bool SameAcl(int source, int copy) {
    ssize_t size = ::fgetxattr(source, kAccessAcl, nullptr, 0);
    if (size < 0)
        return ::fremovexattr(copy, kAccessAcl) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
    std::string acl(static_cast<std::size_t>(size), '\0');
    size = ::fgetxattr(source, kAccessAcl, acl.data(), acl.size());
    return size >= 0 &&
           ::fsetxattr(copy, kAccessAcl, acl.data(), static_cast<std::size_t>(size), 0) == 0;
}

// Nobody may read the copy who may not read the file: it takes the file's owner, group, mode
// and ACL where it can, and is left to its owner alone where it cannot.
bool NarrowAccess(int copy, int source, const struct stat& status) {
    mode_t mode = status.st_mode & 0666;
    struct stat own;
    if (::fstat(copy, &own) != 0)
        return false;
    bool sameGroup = own.st_gid == status.st_gid ||
                     ::fchown(copy, status.st_uid, status.st_gid) == 0 ||
                     ::fchown(copy, static_cast<uid_t>(-1), status.st_gid) == 0;
    if (!SameAcl(source, copy) || !sameGroup) {
        mode &= 0600;
        (void)::fremovexattr(copy, kAccessAcl);
    }
    return ::fchmod(copy, mode) == 0;
}

// No existing name, be it a file, a directory or a link, is ever taken over or followed.
Naming NameIfFree(const std::string& temp, const std::string& name) {
    if (DiskSteps::Rename(temp.c_str(), name.c_str(), RENAME_NOREPLACE))
        return Naming::Named;
    if (errno == EINVAL && DiskSteps::Link(temp.c_str(), name.c_str())) {
        // A file system that cannot rename without replacing: a second name, then one.
        DiskSteps::Unlink(temp.c_str());
        return Naming::Named;
    }
    return errno == EEXIST ? Naming::Taken : Naming::Failed;
}

} // namespace

bool WriteNumberedCopy(const char* path) {
    FileDescriptor source = OpenForReading(path);
    struct stat status;
    if (!source.IsOpen() || ::fstat(source.Get(), &status) != 0)
        return false;
    std::string file = path;
    std::string directory = DirectoryOf(file);
    std::string temp;
    // Written under a temporary name, so that a copy cut short never takes a number.
    FileDescriptor copy = CreateLockedTemporary(file, 0600, temp);
    if (!copy.IsOpen())
        return false;
    bool kept =
        NarrowAccess(copy.Get(), source.Get(), status) && copy.CopyRestOf(source) &&
        DiskSteps::Sync(copy.Get()) &&
        NameFirstFree(file, [&temp](const std::string& name) { return NameIfFree(temp, name); }) &&
        SyncDirectory(directory);
    if (!kept)
        DiskSteps::Unlink(temp.c_str());
    return kept;
}

FileDescriptor OpenKeptCopy(const std::string& name) {
    FileDescriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    file.KeepOnlyRegularFile();
    return file;
}

bool IsSameFile(const FileDescriptor& a, const FileDescriptor& b) {
    struct stat statusA, statusB;
    return ::fstat(a.Get(), &statusA) == 0 && ::fstat(b.Get(), &statusB) == 0 &&
           statusA.st_dev == statusB.st_dev && statusA.st_ino == statusB.st_ino;
}
