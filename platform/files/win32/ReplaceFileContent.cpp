#include "platform/files/FileSystem.h"

#include "platform/files/MemoryFailure.h"
#include "platform/files/OverwriteJournal.h"
#include "platform/files/SystemJournalFile.h"
#include "platform/core/win32/WindowsApi.h"
#include "platform/files/win32/HeldTemporaries.h"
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
// its other hard links, and it would replace a link rather than what it points at. One that
// went meanwhile is created by the rename.
bool RenameKeepsTheFile(const std::wstring& target, DWORD attributes) {
    return !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && FormOf(target) != FileForm::Other;
}

// The file's buffers on the disk, the name it has in NTFS's journal with them.
bool Flush(const FileDescriptor& file) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(file.Get())));
}

// Where an older build kept the new content whose only copy could not take the target's name,
// for the next start to move into place. It is never read, nor put over a target that exists.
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

// Another program holding the target or the new content for a moment (an antivirus scanner,
// the search indexer, a sync client): the target is still whole and the rename may be tried
// again. ReplaceFileW with a name to set the target aside under keeps both names when it
// cannot move the new content.
bool Busy(DWORD error) {
    return error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
           error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
}

constexpr int kRenameAttempts = 10;
constexpr DWORD kBusyPauseMs = 100;

// Gives `whole` the target's name, trying again for about a second while either is busy.
// ReplaceFileW sets the target aside under `setAside` first.
bool Rename(const std::wstring& whole, const std::wstring& target, const std::wstring& setAside) {
    for (int attempt = 1; attempt <= kRenameAttempts; ++attempt) {
        const bool replace = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (replace ? ReplaceFileW(target.c_str(), whole.c_str(), setAside.c_str(),
                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                    : MoveFileExW(whole.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        // The target went meanwhile, came back, or was set aside and the new content not
        // moved: the next attempt follows it at once.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_ALREADY_EXISTS ||
            error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            continue;
        if (!Busy(error))
            return false;
        Sleep(kBusyPauseMs);
    }
    return false;
}

// The new content reaches the disk under the temporary name, then takes the name that says it
// is whole (NTFS journals that rename after the flushed content), and only then the target's.
// While the target is missing, the whole content and the target set aside stay for the next
// start, which brings one back.
bool WriteAndRename(FileDescriptor& file, const std::wstring& temp, const std::wstring& target,
                    std::string_view bytes) {
    const std::wstring whole = WithTail(temp, kWholeTail);
    if (!(file.WriteAll(bytes) && Flush(file) && file.Close() &&
          MoveFileExW(temp.c_str(), whole.c_str(), 0))) {
        file.Close();
        DeleteFileW(temp.c_str());
        return false;
    }
    const std::wstring setAside = WithTail(temp, kSetAsideTail);
    if (Rename(whole, target, setAside)) {
        DeleteFileW(setAside.c_str());
        return true;
    }
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        DeleteFileW(whole.c_str());
        DeleteFileW(setAside.c_str());
    }
    return false;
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
    // Whatever an older build left there is older than this content.
    DeleteFileW(JournalName(target).c_str());
    return true;
}

// Before the log is read: an overwrite in place that stopped part-way is undone, and the only
// copy that an older build kept takes the place of a target that is gone.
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
    // The newest whole content of a save by rename first: a journal left by an older build
    // only takes the place of a target that is still missing.
    SettleAbandonedSaves(target);
    return FinishOverwrite(target);
}

} // namespace

bool ReplaceFileContent(const char* path, std::string_view bytes) {
    return FailingWithoutMemory(false, [&] { return Replace(path, bytes); });
}

bool RemoveStaleTemporaries(const char* path) {
    return FailingWithoutMemory(false, [path] { return SettleStaleSaves(path); });
}
