#include "platform/files/FileSystem.h"
#include "platform/files/SystemFiles.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/files/win32/WidePath.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <new>
#include <string>
#include <sys/stat.h>

namespace {

constexpr int kLastCopyNumber = 999;

// Creates the first free `<path>.N`. _O_EXCL never takes over an existing name, be it a file
// or a folder. Not open when every number is taken or creating fails.
FileDescriptor CreateFirstFree(const std::string& path, std::wstring& name) {
    for (int number = 1; number <= kLastCopyNumber; ++number) {
        name = WidePath(path + "." + std::to_string(number));
        FileDescriptor file(::_wopen(name.c_str(),
                                     _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                     _S_IREAD | _S_IWRITE));
        // A folder of that name refuses the file as access denied, not as taken.
        if (file.IsOpen() || (errno != EEXIST && errno != EACCES))
            return file;
    }
    return FileDescriptor();
}

} // namespace

bool SystemFiles::KeepNumberedCopy(const char* path) {
    if (!path || !*path)
        return false;
    FileDescriptor source = OpenForReading(path);
    if (!source.IsOpen())
        return false;
    std::wstring name;
    FileDescriptor copy = CreateFirstFree(path, name);
    if (!copy.IsOpen())
        return false;
    // _commit flushes the file's buffers to the disk; a new name in NTFS is journaled with it.
    bool kept = copy.CopyRestOf(source) && ::_commit(copy.Get()) == 0 && copy.Close();
    if (!kept) {
        copy.Close(); // Windows deletes no open file
        DeleteFileW(name.c_str());
    }
    return kept;
}
