#include "platform/files/FileSystem.h"
#include "platform/files/SystemFiles.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/files/NumberedCopies.h"
#include "platform/files/win32/Temporaries.h"
#include "platform/files/win32/WidePath.h"

#include <io.h>
#include <string>

namespace {

// Without MOVEFILE_REPLACE_EXISTING no existing name is taken over; a folder of that name
// refuses the move as access denied rather than as taken.
Naming NameIfFree(const std::wstring& temp, const std::string& name) {
    if (MoveFileExW(temp.c_str(), WidePath(name).c_str(), MOVEFILE_WRITE_THROUGH))
        return Naming::Named;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
                   error == ERROR_ACCESS_DENIED
               ? Naming::Taken
               : Naming::Failed;
}

} // namespace

bool SystemFiles::KeepNumberedCopy(const char* path) {
    if (!path || !*path)
        return false;
    FileDescriptor source = OpenForReading(path);
    if (!source.IsOpen())
        return false;
    std::wstring temp;
    FileDescriptor copy = CreateHeldTemporary(path, temp);
    if (!copy.IsOpen())
        return false;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(copy.Get()));
    // The new name in NTFS is journaled with the flushed content.
    const bool kept =
        copy.CopyRestOf(source) && FlushFileBuffers(handle) && copy.Close() &&
        NameFirstFree(path, [&temp](const std::string& name) { return NameIfFree(temp, name); });
    if (!kept) {
        copy.Close(); // Windows deletes no open file
        DeleteFileW(temp.c_str());
    }
    return kept;
}

FileDescriptor SystemFiles::OpenKeptCopy(const std::string& name) {
    const DWORD attributes = GetFileAttributesW(WidePath(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return FileDescriptor();
    return OpenForReading(name.c_str());
}
