#include "platform/files/FileSystem.h"
#include "platform/files/SystemFiles.h"

#include "platform/files/Directories.h"
#include "platform/files/linux/DiskSteps.h"
#include "platform/files/linux/Temporaries.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int kLastCopyNumber = 999;
constexpr char kAccessAcl[] = "system.posix_acl_access";

std::string CopyName(const std::string& path, int number) {
    return path + "." + std::to_string(number);
}

// Fills `buffer` but at the end of the file; the bytes read, or -1 on a fault.
long ReadFull(FileDescriptor& file, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        long got = file.ReadSome(buffer + done, size - done);
        if (got <= 0)
            return got < 0 ? -1 : static_cast<long>(done);
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

bool SameBytes(FileDescriptor& a, FileDescriptor& b) {
    if (::lseek(a.Get(), 0, SEEK_SET) != 0)
        return false;
    char pieceA[32 * 1024], pieceB[32 * 1024];
    for (;;) {
        long gotA = ReadFull(a, pieceA, sizeof pieceA);
        long gotB = ReadFull(b, pieceB, sizeof pieceB);
        if (gotA < 0 || gotA != gotB || std::memcmp(pieceA, pieceB, static_cast<std::size_t>(gotA)))
            return false;
        if (gotA == 0)
            return true;
    }
}

// A numbered copy of these very bytes lies beside the file: a log kept before, at an earlier
// start, is not kept again.
bool AlreadyKept(const std::string& path, FileDescriptor& source, const struct stat& status) {
    for (int number = 1; number <= kLastCopyNumber; ++number) {
        std::string name = CopyName(path, number);
        struct stat copyStatus;
        if (::lstat(name.c_str(), &copyStatus) != 0 || !S_ISREG(copyStatus.st_mode) ||
            copyStatus.st_size != status.st_size)
            continue;
        FileDescriptor copy = OpenForReading(name.c_str());
        if (copy.IsOpen() && SameBytes(source, copy))
            return true;
    }
    return false;
}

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

// Gives the written copy the first free `<path>.N`; no existing name, be it a file, a
// directory or a link, is ever taken over or followed.
bool NameFirstFree(const std::string& temp, const std::string& path) {
    for (int number = 1; number <= kLastCopyNumber; ++number) {
        std::string name = CopyName(path, number);
        if (DiskSteps::Rename(temp.c_str(), name.c_str(), RENAME_NOREPLACE))
            return true;
        if (errno == EINVAL && DiskSteps::Link(temp.c_str(), name.c_str())) {
            // A file system that cannot rename without replacing: a second name, then one.
            DiskSteps::Unlink(temp.c_str());
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

bool SystemFiles::KeepNumberedCopy(const char* path) {
    if (!path || !*path)
        return false;
    FileDescriptor source = OpenForReading(path);
    struct stat status;
    if (!source.IsOpen() || ::fstat(source.Get(), &status) != 0)
        return false;
    std::string file = path;
    if (AlreadyKept(file, source, status))
        return true;
    std::string directory = DirectoryOf(file);
    std::string temp;
    // Written under a temporary name, so that a copy cut short never takes a number.
    FileDescriptor copy = CreateLockedTemporary(file, 0600, temp);
    if (!copy.IsOpen())
        return false;
    bool kept = NarrowAccess(copy.Get(), source.Get(), status) &&
                ::lseek(source.Get(), 0, SEEK_SET) == 0 && copy.CopyRestOf(source) &&
                DiskSteps::Sync(copy.Get()) && NameFirstFree(temp, file) &&
                SyncDirectory(directory);
    if (!kept)
        DiskSteps::Unlink(temp.c_str());
    return kept;
}
