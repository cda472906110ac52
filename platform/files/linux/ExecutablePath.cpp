#include "platform/files/ExecutablePath.h"

#include <string>
#include <unistd.h>

std::string SystemExecutablePath() {
    // A link's size is not known before reading it; grow until the whole path fits.
    std::string path(256, '\0');
    for (;;) {
        ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

CString GetDirectoryPart(const CString& path) {
    std::size_t slash = path.View().rfind('/');
    if (slash == std::string_view::npos)
        return CString();
    return CString(path.View().substr(0, slash + 1));
}
