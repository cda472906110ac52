#include "platform/files/ExecutablePath.h"

#include <optional>
#include <string>
#include <unistd.h>

namespace {
std::optional<std::string> g_override;
}

CString GetExecutablePath() {
    if (g_override)
        return CString(*g_override);
    // A link's size is not known before reading it; grow until the whole path fits.
    std::string path(256, '\0');
    for (;;) {
        ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return CString();
        if (static_cast<std::size_t>(length) < path.size())
            return CString(std::string_view(path.data(), static_cast<std::size_t>(length)));
        path.resize(path.size() * 2);
    }
}

void OverrideExecutablePath(const char* path) {
    if (path)
        g_override = path;
    else
        g_override.reset();
}

CString GetDirectoryPart(const CString& path) {
    std::size_t slash = path.View().rfind('/');
    if (slash == std::string_view::npos)
        return CString();
    return CString(path.View().substr(0, slash + 1));
}
