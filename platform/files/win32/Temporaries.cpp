/*
 * Creates temporary files under random names and removes those whose writer is gone. The two
 * halves rest on the sharing mode: a file held open here refuses deletion, so the cleanup can try
 * every matching name without asking who owns it. The define has to come before the headers, since
 * the C library declares rand_s only where it is set.
 */
#define _CRT_RAND_S
#include "platform/files/win32/Temporaries.h"

#include "platform/files/TemporaryNames.h"
#include "platform/files/win32/WidePath.h"

#include "platform/core/win32/WindowsApi.h"

#include <cstdlib>
#include <fcntl.h>
#include <io.h>

namespace {

// The array's size must be a multiple of 4, as each round stores four bytes, lowest first:
// 0x04030201 becomes 1, 2, 3, 4.
bool RandomBytes(unsigned char (&random)[kTemporaryRandomBytes]) {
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

} // namespace

FileDescriptor CreateHeldFile(const std::wstring& name, SECURITY_ATTRIBUTES* security) {
    // FILE_SHARE_DELETE is left out, which is what makes a deletion fail while the file is open.
    // CREATE_NEW fails on a name already taken instead of opening that file.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FileDescriptor();
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        // The descriptor would have taken over the handle; without one it must be closed here. The
        // error is set afterwards because callers read GetLastError().
        CloseHandle(file);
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

void RemoveAbandonedTemporaries(const std::wstring& target) {
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    const std::size_t separator = target.find_last_of(L"\\/");
    // The search returns bare names, so the folder is kept to put before them: "C:\a\b.txt" splits
    // into "C:\a\" and "b.txt".
    const std::wstring directory =
        separator == std::wstring::npos ? L"" : target.substr(0, separator + 1);
    const std::wstring base = target.substr(directory.size());
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((target + L".*.tmp").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // One that is still being written refuses the deletion.
        if (IsTemporaryName<wchar_t>(entry.cFileName, base) &&
            !(entry.dwFileAttributes & kNotRegular))
            DeleteFileW((directory + entry.cFileName).c_str());
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}
