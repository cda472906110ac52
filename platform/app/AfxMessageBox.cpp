#include "platform/app/AfxMessageBox.h"

#include "platform/app/AppName.h"
#include "platform/core/Cp932.h"

#include <cstdio>

namespace {
MessageBoxShow g_show = nullptr;
} // namespace

// Every box of the program names no icon and so gets the exclamation mark.
int AfxMessageBox(const char* text, UINT /*type*/) {
    const CString name = AfxGetAppName();
    if (g_show)
        return g_show(text, name.GetString());
    std::fprintf(stderr, "%s: %s\n", name.GetString(), Cp932::ToUtf8(text ? text : "").c_str());
    return 1;
}

void AfxSetMessageBoxShow(MessageBoxShow show) {
    g_show = show;
}
