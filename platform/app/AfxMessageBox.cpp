#include "platform/app/AfxMessageBox.h"

#include "platform/app/AppName.h"
#include "platform/core/Cp932.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinUser.h"

#include <cstdio>

// Every box of the program names no icon and gets the exclamation mark. Without a desktop
// session (the records' tests) the text goes to standard error as one line.
int AfxMessageBox(const char* text, UINT /*type*/) {
    const CString name = AfxGetAppName();
    if (GuiApplication::Exists())
        return ShowExclamationBox(text, name.GetString());
    std::fprintf(stderr, "%s: %s\n", name.GetString(), Cp932::ToUtf8(text ? text : "").c_str());
    return IDOK;
}
