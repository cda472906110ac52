#include "platform/files/FileSystem.h"

#include "platform/files/MemoryFailure.h"
#include "platform/files/OverwriteJournal.h"
#include "platform/files/SystemJournalFile.h"
#include "platform/files/linux/Directories.h"
#include "platform/files/linux/DiskSteps.h"
#include "platform/files/linux/LockedTemporaries.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Symbolic links followed as the system follows them, hop by hop, to a target that may not
// exist yet: a link to an absent file names where the file is to be created.
constexpr int kMaxLinkHops = 40;

// Where a write to `path` lands: the end of its chain of symbolic links, or the path itself.
bool ResolveTarget(const char* path, std::string& target) {
    target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status;
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        // Some file systems give a link no size.
        std::size_t room = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : PATH_MAX;
        std::string link(room + 1, '\0');
        ssize_t size = ::readlink(target.c_str(), link.data(), link.size());
        if (size <= 0 || static_cast<std::size_t>(size) >= link.size())
            return false; // changed meanwhile
        link.resize(static_cast<std::size_t>(size));
        target = link[0] == '/' ? link : DirectoryOf(target) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

// Write access as a read-only attribute would judge it: refused when no one may write, even
// to the superuser, whom access() never refuses.
bool MayWrite(const std::string& path, const struct stat& status) {
    return (status.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

bool DirectoryTakesNewFile(const std::string& directory) {
    struct stat status;
    return ::stat(directory.c_str(), &status) == 0 && MayWrite(directory, status);
}

// Attributes that a new file would not carry: ACLs, capabilities, user attributes. The
// security label is left out: the system gives a new file the same one.
bool HasExtendedAttributes(const std::string& path) {
    ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size <= 0)
        return false;
    std::string names(static_cast<std::size_t>(size), '\0');
    size = ::listxattr(path.c_str(), names.data(), names.size());
    if (size < 0)
        return true; // they changed meanwhile; some are there
    std::string_view rest(names.data(), static_cast<std::size_t>(size));
    while (!rest.empty()) {
        std::size_t end = rest.find('\0');
        if (rest.substr(0, end) != "security.selinux")
            return true;
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return false;
}

// A renamed file is the same file only when it had one name and nothing that a new file
// lacks.
bool RenameKeepsTheFile(const std::string& target, const struct stat& status) {
    return status.st_nlink == 1 && !HasExtendedAttributes(target);
}

// A new, locked temporary file beside the target with the owner, group and mode of the
// target, if there is one. Not open, and `errno` EPERM or EACCES, when the folder takes no new
// file or the owner cannot be given back: the target must then be written in place.
FileDescriptor CreateTemporary(const std::string& target, const struct stat* status,
                               std::string& temp) {
    // No one else may open it before it has the target's owner and mode.
    FileDescriptor file = CreateLockedTemporary(target, status ? 0600 : 0666, temp);
    if (!file.IsOpen() || !status)
        return file;
    struct stat own;
    // fchown may clear set-id bits, so the mode comes after it.
    bool same = ::fstat(file.Get(), &own) == 0 &&
                ((own.st_uid == status->st_uid && own.st_gid == status->st_gid) ||
                 ::fchown(file.Get(), status->st_uid, status->st_gid) == 0) &&
                ::fchmod(file.Get(), status->st_mode & 07777) == 0;
    if (same)
        return file;
    int error = errno;
    DiskSteps::Unlink(temp.c_str());
    errno = error;
    return FileDescriptor();
}

// The lock stays until the rename is done, so no start-up takes the file for abandoned.
bool WriteAndRename(FileDescriptor& file, const std::string& temp, const std::string& target,
                    const std::string& directory, std::string_view bytes) {
    if (!file.WriteAll(bytes) || !DiskSteps::Sync(file.Get()) ||
        !DiskSteps::Rename(temp.c_str(), target.c_str())) {
        DiskSteps::Unlink(temp.c_str());
        return false;
    }
    // The new content is in place, but saved only once the rename reaches the disk with the
    // directory.
    const bool durable = SyncDirectory(directory);
    return file.Close() && durable;
}

// A regular file open for reading and writing. Nothing else is opened so: opening a device
// may do something of its own, and a terminal may become the process's.
FileDescriptor OpenRegularForUpdate(const std::string& target) {
    struct stat named, opened;
    if (::lstat(target.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return FileDescriptor();
    FileDescriptor file(
        ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (file.IsOpen() && (::fstat(file.Get(), &opened) != 0 || opened.st_dev != named.st_dev ||
                          opened.st_ino != named.st_ino))
        return FileDescriptor();
    return file;
}

// The file stays the same file, with every name, owner and attribute it has.
bool WriteInPlace(const std::string& target, std::string_view bytes) {
    FileDescriptor file = OpenRegularForUpdate(target);
    SystemJournalFile journal(file.Get());
    return file.IsOpen() && OverwriteWithJournal(journal, bytes) && file.Close();
}

bool Replace(const char* path, std::string_view bytes) {
    std::string target;
    if (!path || !*path || !ResolveTarget(path, target))
        return false;

    struct stat status;
    bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists && (!S_ISREG(status.st_mode) || !MayWrite(target, status)))
        return false;
    std::string directory = DirectoryOf(target);
    if (exists && !RenameKeepsTheFile(target, status))
        return WriteInPlace(target, bytes);
    if (DirectoryTakesNewFile(directory)) {
        std::string temp;
        FileDescriptor file = CreateTemporary(target, exists ? &status : nullptr, temp);
        if (file.IsOpen())
            return WriteAndRename(file, temp, target, directory, bytes);
        // Any other failure, such as a full disk, fails in place as well.
        if (errno != EACCES && errno != EPERM)
            return false;
    }
    return exists && WriteInPlace(target, bytes);
}

bool SettleStaleSaves(const char* path) {
    std::string target;
    if (!path || !*path || !ResolveTarget(path, target))
        return true;
    FileDescriptor file = OpenRegularForUpdate(target);
    SystemJournalFile journal(file.Get());
    // A file this process may not write holds no overwrite of its.
    const bool settled = !file.IsOpen() || RollBackInterruptedOverwrite(journal);
    RemoveAbandonedTemporaries(target);
    return settled;
}

} // namespace

bool ReplaceFileContent(const char* path, std::string_view bytes) {
    return FailingWithoutMemory(false, [&] { return Replace(path, bytes); });
}

bool RemoveStaleTemporaries(const char* path) {
    return FailingWithoutMemory(false, [path] { return SettleStaleSaves(path); });
}
