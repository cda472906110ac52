#include "platform/files/FileSystem.h"

#include "platform/files/MemoryFailure.h"
#include "platform/files/OverwriteJournal.h"
#include "platform/files/SystemJournalFile.h"
#include "platform/core/win32/WindowsApi.h"
#include "platform/files/win32/Temporaries.h"
#include "platform/files/win32/WidePath.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <io.h>
#include <new>
#include <string>
#include <sys/stat.h>

namespace {

constexpr DWORD kNotRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
constexpr int kUpdate = _O_RDWR | _O_BINARY | _O_NOINHERIT;

// A renamed file is the same file only when it has one name and is no link: ReplaceFileW
// gives the new file the old one's attributes, security, creation time and streams, but not
// its other hard links, and it would replace a link rather than what it points at.
bool RenameKeepsTheFile(const std::wstring& target, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return false;
    HANDLE file = CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // One that went meanwhile is created by the rename.
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    BY_HANDLE_FILE_INFORMATION information;
    const bool single =
        GetFileInformationByHandle(file, &information) && information.nNumberOfLinks == 1;
    CloseHandle(file);
    return single;
}

// The file's buffers on the disk, the name it has in NTFS's journal with them.
bool Flush(const FileDescriptor& file) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(file.Get())));
}

// The new content of a save whose only copy could not take the target's name, for the next
// start to move into place.
std::wstring JournalName(const std::wstring& target) {
    return target + L".redo";
}

// A regular file open for reading and writing.
FileDescriptor OpenRegularForUpdate(const std::wstring& target) {
    FileDescriptor file(::_wopen(target.c_str(), kUpdate));
    struct _stat64 status;
    if (file.IsOpen() &&
        (::_fstat64(file.Get(), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG))
        return FileDescriptor();
    return file;
}

// The file stays the same file, with every name and attribute it has.
bool WriteInPlace(const std::wstring& target, std::string_view bytes) {
    FileDescriptor file = OpenRegularForUpdate(target);
    SystemJournalFile journal(file.Get());
    return file.IsOpen() && OverwriteWithJournal(journal, bytes) && file.Close();
}

// Another program holding the target for a moment (an antivirus scanner, the search indexer,
// a sync client): the target is still whole and the rename may be tried again.
bool Busy(DWORD error) {
    return error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

constexpr int kRenameAttempts = 10;
constexpr DWORD kBusyPauseMs = 100;

// Gives `temp` the target's name, trying again for about a second while the target is busy.
// `onlyCopy` is set once the target is gone and the new content lives only under `temp`.
bool Rename(const std::wstring& temp, const std::wstring& target, bool& onlyCopy) {
    for (int attempt = 1; attempt <= kRenameAttempts; ++attempt) {
        const bool replace = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (replace ? ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                    : MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        // Without a backup name, ReplaceFileW has removed the target already.
        if (replace && error == ERROR_UNABLE_TO_MOVE_REPLACEMENT)
            onlyCopy = true;
        // The target went meanwhile or came back: the next attempt follows it at once.
        else if (error == ERROR_FILE_NOT_FOUND || error == ERROR_ALREADY_EXISTS)
            continue;
        else if (Busy(error))
            Sleep(kBusyPauseMs);
        else
            return false;
    }
    return false;
}

// The new content reaches the disk under the temporary name before it takes the target's.
// When it is the only copy left and cannot take that name, it becomes the journal, which the
// next start moves into place.
bool WriteAndRename(FileDescriptor& file, const std::wstring& temp, const std::wstring& target,
                    std::string_view bytes) {
    bool onlyCopy = false;
    const bool done =
        file.WriteAll(bytes) && Flush(file) && file.Close() && Rename(temp, target, onlyCopy);
    if (!done && onlyCopy)
        MoveFileExW(temp.c_str(), JournalName(target).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    else if (!done) {
        file.Close();
        DeleteFileW(temp.c_str());
    }
    return done;
}

bool Replace(const char* path, std::string_view bytes) {
    if (!path || !*path)
        return false;
    const std::wstring target = WidePath(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (kNotRegular | FILE_ATTRIBUTE_READONLY)))
        return false;
    if (exists && !RenameKeepsTheFile(target, attributes))
        return WriteInPlace(target, bytes);
    std::wstring temp;
    FileDescriptor file = CreateHeldTemporary(path, temp);
    // A folder that takes no new file; any other failure, such as a full disk, fails in place
    // as well.
    if (!file.IsOpen())
        return GetLastError() == ERROR_ACCESS_DENIED && exists && WriteInPlace(target, bytes);
    if (!WriteAndRename(file, temp, target, bytes))
        return false;
    // An overwrite left unfinished before is older than this content.
    DeleteFileW(JournalName(target).c_str());
    return true;
}

// Before the log is read: an overwrite in place that stopped part-way is undone, and a save's
// only copy takes the place of a target that is gone. Nothing else of that name is taken.
bool FinishOverwrite(const std::wstring& target) {
    const std::wstring journal = JournalName(target);
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD attributes = GetFileAttributesW(journal.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            !(attributes & (kNotRegular | FILE_ATTRIBUTE_REPARSE_POINT)))
            MoveFileExW(journal.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        return true;
    }
    FileDescriptor file = OpenRegularForUpdate(target);
    SystemJournalFile overwrite(file.Get());
    // A file this process may not write holds no overwrite of its.
    return !file.IsOpen() || RollBackInterruptedOverwrite(overwrite);
}

bool SettleStaleSaves(const char* path) {
    if (!path || !*path)
        return true;
    const std::wstring target = WidePath(path);
    const bool settled = FinishOverwrite(target);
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
