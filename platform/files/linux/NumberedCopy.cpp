#include "platform/files/FileSystem.h"
#include "platform/files/SystemFiles.h"

#include "platform/files/Directories.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLastCopyNumber = 999;

// Creates the first free `<path>.N`. O_EXCL never takes over nor follows an existing name,
// be it a file, a directory or a link. Not open when every number is taken or creating fails.
FileDescriptor CreateFirstFree(const std::string& path, mode_t mode, std::string& name) {
    for (int number = 1; number <= kLastCopyNumber; ++number) {
        name = path + "." + std::to_string(number);
        FileDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (file.IsOpen() || errno != EEXIST)
            return file;
    }
    return FileDescriptor();
}

} // namespace

bool SystemFiles::KeepNumberedCopy(const char* path) {
    if (!path || !*path)
        return false;
    FileDescriptor source = OpenForReading(path);
    struct stat status;
    if (!source.IsOpen() || ::fstat(source.Get(), &status) != 0)
        return false;
    // Everything that may allocate happens before the copy exists, so that it never stays.
    std::string directory = DirectoryOf(path);
    std::string name;
    // No one may read the copy who may not read the file.
    FileDescriptor copy = CreateFirstFree(path, status.st_mode & 0666, name);
    if (!copy.IsOpen())
        return false;
    bool kept = copy.CopyRestOf(source) && ::fsync(copy.Get()) == 0 && copy.Close() &&
                SyncDirectory(directory);
    if (!kept)
        ::unlink(name.c_str());
    return kept;
}
