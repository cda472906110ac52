#include "platform/files/FileSystem.h"
#include "platform/files/SystemFiles.h"

#include "platform/files/Directories.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

// One name per process: writes run on one thread, and a file left by an earlier process with
// the same id is a remnant of a crash.
std::string TemporaryName(const std::string& target, pid_t pid) {
    return target + "." + std::to_string(pid) + ".tmp";
}

// The process id in a temporary name made for `base` (a file name without its folder), or 0
// when the name is not one.
pid_t TemporaryOwner(std::string_view name, std::string_view base) {
    constexpr std::string_view kTail = ".tmp";
    if (name.size() <= base.size() + 1 + kTail.size() || !name.starts_with(base) ||
        name[base.size()] != '.' || !name.ends_with(kTail))
        return 0;
    std::string_view digits = name.substr(base.size() + 1);
    digits.remove_suffix(kTail.size());
    pid_t pid = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    return error == std::errc() && end == digits.data() + digits.size() && pid > 0 ? pid : 0;
}

// A new file at `temp` with the owner, group and mode of the target, if there is one. Not
// open, and `errno` EPERM or EACCES, when the folder takes no new file or the owner cannot be
// given back: the target must then be written in place.
FileDescriptor CreateTemporary(const std::string& temp, const struct stat* target) {
    // No one else may open it before it has the target's owner and mode.
    FileDescriptor file(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, target ? 0600 : 0666));
    if (!file.IsOpen() || !target)
        return file;
    struct stat own;
    // fchown may clear set-id bits, so the mode comes after it.
    bool same = ::fstat(file.Get(), &own) == 0 &&
                ((own.st_uid == target->st_uid && own.st_gid == target->st_gid) ||
                 ::fchown(file.Get(), target->st_uid, target->st_gid) == 0) &&
                ::fchmod(file.Get(), target->st_mode & 07777) == 0;
    if (same)
        return file;
    int error = errno;
    file.Close();
    ::unlink(temp.c_str());
    errno = error;
    return FileDescriptor();
}

bool WriteAndRename(FileDescriptor& file, const std::string& temp, const std::string& target,
                    const std::string& directory, std::string_view bytes) {
    if (!file.WriteAll(bytes) || ::fsync(file.Get()) != 0 || !file.Close() ||
        ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the directory; a failure here loses nothing.
    SyncDirectory(directory);
    return true;
}

// Room for `size` bytes before the first byte is overwritten, so that a full disk leaves the
// old content whole. A file system that cannot reserve room is written all the same.
bool Reserve(int fd, std::size_t size, off_t oldSize) {
    if (static_cast<off_t>(size) <= oldSize ||
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0 ||
        errno == EOPNOTSUPP)
        return true;
    // Whatever part was reserved goes again.
    (void)!::ftruncate(fd, oldSize);
    return false;
}

// The file stays the same file, with every name, owner and attribute it has. The old content
// is overwritten first and cut to the new length after, so a fault never leaves it empty.
bool WriteInPlace(const std::string& target, std::string_view bytes) {
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status;
    return file.IsOpen() && ::fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode) &&
           Reserve(file.Get(), bytes.size(), status.st_size) && file.WriteAll(bytes) &&
           ::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) == 0 &&
           ::fsync(file.Get()) == 0 && file.Close();
}

} // namespace

bool SystemFiles::ReplaceFileContent(const char* path, std::string_view bytes) {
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
        std::string temp = TemporaryName(target, ::getpid());
        ::unlink(temp.c_str());
        FileDescriptor file = CreateTemporary(temp, exists ? &status : nullptr);
        if (file.IsOpen())
            return WriteAndRename(file, temp, target, directory, bytes);
        // Any other failure, such as a full disk, fails in place as well.
        if (errno != EACCES && errno != EPERM)
            return false;
    }
    return exists && WriteInPlace(target, bytes);
}

void SystemFiles::RemoveStaleTemporaries(const char* path) {
    std::string target;
    if (!path || !*path || !ResolveTarget(path, target))
        return;
    std::string directory = DirectoryOf(target);
    std::string base = target.substr(target.rfind('/') + 1);
    struct CloseDir {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    std::unique_ptr<DIR, CloseDir> dir(::opendir(directory.c_str()));
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get())) {
        pid_t owner = TemporaryOwner(entry->d_name, base);
        // A process that still lives may be about to rename its file.
        if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        std::string name = directory + "/" + entry->d_name;
        struct stat status;
        if (::lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(name.c_str());
    }
}
