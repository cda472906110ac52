/*
 * Cuts the directory and the last extension off the running executable's path.
 */
#include "platform/app/AppName.h"

#include "platform/files/ExecutablePath.h"

#include <string_view>

CString AfxGetAppName() {
    const CString path = GetExecutablePath();
    std::string_view name =
        path.View().substr(static_cast<std::size_t>(GetDirectoryPart(path).GetLength()));
    const std::size_t dot = name.rfind('.');
    // A dot in first place is no extension: ".app" stays whole, while "a.b.exe" gives "a.b".
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return CString(name);
}
