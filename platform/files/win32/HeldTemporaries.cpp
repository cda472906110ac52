/*
 * Creates the files that saves write to, and at start settles those that a stopped save left. The
 * two halves meet in the share mode: a file held by its writer refuses deletion, so the clean-up
 * can try each one without asking who owns it. Settling lists the files, fills an absent target
 * from them, and only then deletes. The define must stay above the includes, as the C library
 * declares rand_s only with it.
 */
#define _CRT_RAND_S
#include "platform/files/win32/HeldTemporaries.h"

#include "platform/files/TemporaryNames.h"
#include "platform/files/win32/WidePath.h"

#include "platform/core/win32/WindowsApi.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <optional>
#include <vector>

namespace {

bool RandomBytes(unsigned char (&random)[kTemporaryRandomBytes]) {
    // Each turn fills four bytes, so kTemporaryRandomBytes must be a multiple of four, or the last
    // turn would write past the array.
    for (std::size_t i = 0; i < kTemporaryRandomBytes; i += sizeof(unsigned int)) {
        unsigned int value;
        if (::rand_s(&value) != 0)
            return false;
        for (std::size_t j = 0; j < sizeof value; ++j)
            random[i + j] = static_cast<unsigned char>(value >> (8 * j));
    }
    return true;
}

constexpr DWORD kNotRegular =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;

// However full the folder, a start looks at no more of its names; the next start sees the rest.
constexpr std::size_t kMostEntries = 4096;

// BringBack sorts by the order of these values: Whole must stay before SetAside.
enum class Stage { Temporary, Whole, SetAside };

struct SaveFile {
    std::wstring name;
    Stage stage;
    ULONGLONG written;
};

std::optional<Stage> StageOf(std::wstring_view name, std::wstring_view base) {
    if (IsTemporaryName<wchar_t>(name, base))
        return Stage::Temporary;
    if (IsTemporaryName<wchar_t>(name, base, kWholeTail))
        return Stage::Whole;
    if (IsTemporaryName<wchar_t>(name, base, kSetAsideTail))
        return Stage::SetAside;
    return std::nullopt;
}

std::vector<SaveFile> SaveFiles(const std::wstring& target) {
    const std::size_t separator = target.find_last_of(L"\\/");
    // The search gives bare names, so the folder is kept with its separator to put before them:
    // "C:\a\log.txt" splits into "C:\a\" and "log.txt".
    const std::wstring directory =
        separator == std::wstring::npos ? L"" : target.substr(0, separator + 1);
    const std::wstring base = target.substr(directory.size());
    std::vector<SaveFile> files;
    WIN32_FIND_DATAW entry;
    // The pattern only narrows the search, and Windows matches it against short names too; StageOf
    // decides which names belong to a save.
    HANDLE search = FindFirstFileW((target + L".*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    std::size_t seen = 0;
    do {
        const std::optional<Stage> stage = StageOf(entry.cFileName, base);
        if (stage && !(entry.dwFileAttributes & kNotRegular))
            files.push_back({directory + entry.cFileName, *stage,
                             ULARGE_INTEGER{{entry.ftLastWriteTime.dwLowDateTime,
                                             entry.ftLastWriteTime.dwHighDateTime}}
                                 .QuadPart});
    } while (++seen < kMostEntries && FindNextFileW(search, &entry));
    FindClose(search);
    return files;
}

// A later save's content holds every line of an earlier one's, and a whole new content is
// newer than any target set aside.
bool BringBack(std::vector<SaveFile>& files, const std::wstring& target) {
    // The stage counts before the time: whole contents written at 5 and 9 and a target set aside
    // at 20 are tried in the order 9, 5, 20.
    std::sort(files.begin(), files.end(), [](const SaveFile& a, const SaveFile& b) {
        return a.stage != b.stage ? a.stage < b.stage : a.written > b.written;
    });
    // A file that cannot be moved gives way to the next one. The move replaces nothing, so a
    // target that has appeared meanwhile stays.
    for (const SaveFile& file : files)
        if (file.stage != Stage::Temporary && FormOf(file.name) == FileForm::Lone &&
            MoveFileExW(file.name.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
            return true;
    return false;
}

} // namespace

FileDescriptor CreateHeldFile(const std::wstring& name, SECURITY_ATTRIBUTES* security) {
    // FILE_SHARE_DELETE is left out on purpose: that is what holds the file. CREATE_NEW fails on a
    // name already there instead of emptying its file.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FileDescriptor();
    // From here the descriptor owns the handle and closes it; only a failure leaves it to be
    // closed by hand.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        // _open_osfhandle reports through errno, while callers read GetLastError().
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return FileDescriptor(fd);
}

FileDescriptor CreateHeldTemporary(const std::string& target, std::wstring& name,
                                   SECURITY_ATTRIBUTES* security) {
    unsigned char random[kTemporaryRandomBytes];
    if (!RandomBytes(random)) {
        SetLastError(ERROR_GEN_FAILURE);
        return FileDescriptor();
    }
    name = WidePath(TemporaryName(target, random));
    return CreateHeldFile(name, security);
}

std::wstring WithTail(const std::wstring& temporary, std::string_view tail) {
    // `temporary` must end in kTemporaryTail, for its length is cut off without a look at what
    // stands there.
    std::wstring name = temporary.substr(0, temporary.size() - kTemporaryTail.size());
    name.append(tail.begin(), tail.end());
    return name;
}

FileForm FormOf(const std::wstring& name) {
    // Asking for attributes alone also works on a file that its writer holds. The flag opens a
    // link itself rather than its target, and a folder does not open this way, which makes it
    // Other.
    HANDLE file = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // A missing folder or a refused access is no proof that the name is free, so only this one
    // error counts as Absent.
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? FileForm::Absent : FileForm::Other;
    BY_HANDLE_FILE_INFORMATION information;
    const bool lone = GetFileInformationByHandle(file, &information) &&
                      !(information.dwFileAttributes & kNotRegular) &&
                      information.nNumberOfLinks == 1;
    CloseHandle(file);
    return lone ? FileForm::Lone : FileForm::Other;
}

void SettleAbandonedSaves(const std::wstring& target) {
    std::vector<SaveFile> files = SaveFiles(target);
    // Only a target known to be missing is replaced; one that merely cannot be looked at is left
    // alone.
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES &&
        GetLastError() == ERROR_FILE_NOT_FOUND)
        BringBack(files, target);
    // Asked again, since BringBack may just have put the target there. The file it moved is still
    // in the list under its old name, where the deletion finds nothing.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool there =
        attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    // Without the target, a whole content or a target set aside may be its only copy. One
    // still being written refuses the deletion.
    for (const SaveFile& file : files)
        if (there || file.stage == Stage::Temporary)
            DeleteFileW(file.name.c_str());
}
