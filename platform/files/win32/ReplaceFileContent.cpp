#include "platform/files/FileSystem.h"

#include "platform/files/MemoryFailure.h"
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
constexpr int kWrite = _O_WRONLY | _O_BINARY | _O_NOINHERIT;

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

// Room for `size` bytes before the first byte is overwritten, so that a full disk leaves the
// old content whole. A file system that cannot reserve room is written all the same.
bool Reserve(int fd, std::size_t size) {
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    return SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation) ||
           GetLastError() != ERROR_DISK_FULL;
}

// The file stays the same file, with every name and attribute it has. The old content is
// overwritten first and cut to the new length after, so a fault never leaves it empty.
bool Overwrite(const std::wstring& target, std::string_view bytes) {
    FileDescriptor file(::_wopen(target.c_str(), kWrite));
    struct _stat64 status;
    return file.IsOpen() && ::_fstat64(file.Get(), &status) == 0 &&
           (status.st_mode & _S_IFMT) == _S_IFREG &&
           (static_cast<std::size_t>(status.st_size) >= bytes.size() ||
            Reserve(file.Get(), bytes.size())) &&
           file.WriteAll(bytes) &&
           ::_chsize_s(file.Get(), static_cast<long long>(bytes.size())) == 0 && Flush(file) &&
           file.Close();
}

// The new content of an overwrite in place, whole on the disk before the target's first byte
// changes: a stop part-way leaves it for the next start, which finishes the overwrite.
std::wstring JournalName(const std::wstring& target) {
    return target + L".redo";
}

// There only once whole: written under a name of its own first.
bool WriteJournal(const std::wstring& target, std::string_view bytes) {
    const std::wstring journal = JournalName(target);
    const std::wstring temp = journal + L".tmp";
    DeleteFileW(temp.c_str());
    FileDescriptor file = CreateHeldFile(temp);
    const bool done = file.IsOpen() && file.WriteAll(bytes) && Flush(file) && file.Close() &&
                      MoveFileExW(temp.c_str(), journal.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!done) {
        file.Close();
        DeleteFileW(temp.c_str());
    }
    return done;
}

// Without a journal (a folder that takes no new file) the overwrite goes ahead all the same; an
// older journal never outlives it.
bool WriteInPlace(const std::wstring& target, std::string_view bytes) {
    const std::wstring journal = JournalName(target);
    const bool journaled = WriteJournal(target, bytes);
    if (!journaled)
        DeleteFileW(journal.c_str());
    if (Overwrite(target, bytes)) {
        DeleteFileW(journal.c_str());
        return true;
    }
    // A target that went meanwhile is created by the journal's move.
    return journaled && GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES &&
           MoveFileExW(journal.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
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
    // An overwrite left unfinished before is older than this content.
    DeleteFileW(JournalName(target).c_str());
    return true;
}

// Before the log is read: an overwrite in place that stopped part-way is finished.
void FinishOverwrite(const char* path, const std::wstring& target) {
    const std::wstring journal = JournalName(target);
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
        MoveFileExW(journal.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        return;
    }
    // The journal holds what a save wrote, and the program bounds what it saves.
    std::string bytes;
    if (ReadFileBytes((std::string(path) + ".redo").c_str(), bytes, SIZE_MAX) == 0 &&
        Overwrite(target, bytes))
        DeleteFileW(journal.c_str());
}

void SettleStaleSaves(const char* path) {
    if (!path || !*path)
        return;
    const std::wstring target = WidePath(path);
    FinishOverwrite(path, target);
    SettleAbandonedSaves(target);
}

} // namespace

bool ReplaceFileContent(const char* path, std::string_view bytes) {
    return FailingWithoutMemory(false, [&] { return Replace(path, bytes); });
}

void RemoveStaleTemporaries(const char* path) {
    // Without the memory, a later start settles them.
    FailingWithoutMemory(false, [path] {
        SettleStaleSaves(path);
        return true;
    });
}
