#include "platform/files/NumberedCopy.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NumberedCopies.h"
#include "platform/files/win32/FileAccess.h"
#include "platform/files/win32/HeldTemporaries.h"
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

bool WriteNumberedCopy(const char* path) {
    FileDescriptor source = OpenForReading(path);
    if (!source.IsOpen())
        return false;
    // Nobody may read the copy who may not read the log: it is its user's alone until it has
    // its number, and takes the log's DACL then, when it can. Taken earlier, the log's DACL
    // could deny the user the deletion that a rename needs.
    OwnerOnlyAccess ownerOnly;
    if (!ownerOnly.Attributes())
        return false;
    std::wstring temp;
    FileDescriptor copy = CreateHeldTemporary(path, temp, ownerOnly.Attributes());
    if (!copy.IsOpen())
        return false;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(copy.Get()));
    std::string named;
    // The new name in NTFS is journaled with the flushed content.
    const bool kept = copy.CopyRestOf(source) && FlushFileBuffers(handle) && copy.Close() &&
                      NameFirstFree(path, [&temp, &named](const std::string& name) {
                          named = name;
                          return NameIfFree(temp, name);
                      });
    if (!kept) {
        copy.Close(); // Windows deletes no open file
        DeleteFileW(temp.c_str());
        return false;
    }
    (void)GiveAccessOf(WidePath(path), WidePath(named)); // else it stays its user's alone
    return true;
}

FileDescriptor OpenKeptCopy(const std::string& name) {
    const DWORD attributes = GetFileAttributesW(WidePath(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return FileDescriptor();
    return OpenForReading(name.c_str());
}

bool IsSameFile(const FileDescriptor& a, const FileDescriptor& b) {
    BY_HANDLE_FILE_INFORMATION infoA, infoB;
    return GetFileInformationByHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(a.Get())),
                                      &infoA) &&
           GetFileInformationByHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(b.Get())),
                                      &infoB) &&
           infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
           infoA.nFileIndexHigh == infoB.nFileIndexHigh &&
           infoA.nFileIndexLow == infoB.nFileIndexLow;
}
