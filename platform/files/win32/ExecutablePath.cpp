#include "platform/files/ExecutablePath.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/files/SystemFiles.h"

#include <string>

std::string SystemFiles::ExecutablePath() {
    // The call cuts a path that does not fit and says so only by filling the buffer.
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// Windows takes both separators; a drive's root keeps its backslash ("C:\"). The path is in
// the ANSI code page, where a backslash may be the second byte of a character.
CString GetDirectoryPart(const CString& path) {
    const std::string_view bytes = path.View();
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        if (IsDBCSLeadByte(static_cast<BYTE>(bytes[pos])))
            ++pos;
        else if (bytes[pos] == '\\' || bytes[pos] == '/')
            end = pos + 1;
    }
    return CString(bytes.substr(0, end));
}
