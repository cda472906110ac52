#include "platform/files/ExecutablePath.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/files/win32/WidePath.h"

#include <string>

std::string SystemExecutablePath() {
    // The call cuts a path that does not fit and says so only by filling the buffer.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return Utf8Path(path);
        }
        path.resize(path.size() * 2);
    }
}

// Windows takes both separators; a drive's root keeps its backslash ("C:\"). No byte of a
// UTF-8 character beyond ASCII is a separator.
CString GetDirectoryPart(const CString& path) {
    const std::string_view bytes = path.View();
    const std::size_t last = bytes.find_last_of("\\/");
    return CString(last == std::string_view::npos ? std::string_view() : bytes.substr(0, last + 1));
}
