/*
 * Runs a helper program on a folder and finds other spellings of that folder's path. Start gives
 * the caller a process handle that ExitStatus waits on and closes, so pass each handle to it once.
 * Paths are widened and narrowed one character at a time, which holds for ASCII.
 */
#include "tests/win32/gui/SecondStarts.h"

#include "platform/core/win32/WindowsApi.h"

namespace {

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end()); // the tests' paths are ASCII
}

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (const wchar_t c : text)
        narrow += static_cast<char>(c);
    return narrow;
}

// Swaps the running program's file name for the helper's: C:\t\suite.exe gives
// C:\t\hold_folder.exe, as the +1 keeps the backslash.
std::wstring ProbePath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring probe(path, length);
    return probe.substr(0, probe.rfind(L'\\') + 1) + L"hold_folder.exe";
}

} // namespace

void* SecondStarts::Start(const std::string& folder) {
    // The quotes keep a path with spaces one argument; a backslash at the folder's end would
    // escape the closing quote. CreateProcessW may write into this buffer, so it must be a
    // modifiable string.
    std::wstring commandLine = L"\"" + ProbePath() + L"\" \"" + Wide(folder) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// A failed start (null), wait or query gives -1.
int SecondStarts::ExitStatus(void* process) {
    DWORD status = static_cast<DWORD>(-1);
    if (!process || WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process, &status))
        status = static_cast<DWORD>(-1);
    if (process)
        CloseHandle(process);
    return static_cast<int>(status);
}

std::string SecondStarts::ShortPath(const std::string& folder) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetShortPathNameW(Wide(folder).c_str(), path, MAX_PATH);
    // For a short buffer the call returns the size needed, which the upper bound rejects.
    return length > 0 && length < MAX_PATH ? Narrow(std::wstring(path, length)) : std::string();
}

std::string SecondStarts::UnixRootPath(const std::string& folder) {
    using UnixFileName = char* (*)(const wchar_t*);
    // Looked up at run time because Wine alone exports it; elsewhere the pointer is null and the
    // result empty.
    const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unixName = unixFileName ? unixFileName(Wide(folder).c_str()) : nullptr;
    if (!unixName)
        return {};
    // The Unix name /home/a becomes Z:\home\a.
    std::string path = "Z:" + std::string(unixName);
    HeapFree(GetProcessHeap(), 0, unixName);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

bool SecondStarts::HoldExclusively(const std::string& path) {
    // The handle is not kept, so it stays open until the process ends, and the file is then
    // deleted.
    return CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                       FILE_FLAG_DELETE_ON_CLOSE, nullptr) != INVALID_HANDLE_VALUE;
}
