#include "platform/app/AfxMessageBox.h"

#include "platform/core/Cp932.h"

#include <cstdio>

// Until the desktop shell brings real boxes, the text goes to standard error as one line.
int AfxMessageBox(const char* text, UINT /*type*/) {
    std::fprintf(stderr, "%s\n", Cp932::ToUtf8(text ? text : "").c_str());
    return 1;
}
