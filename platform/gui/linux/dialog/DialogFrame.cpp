#include "platform/gui/linux/dialog/DialogFrame.h"

#include "platform/gui/WindowStyles.h"

Qt::WindowFlags DialogFrameFlags(DWORD style, DWORD exStyle) {
    // Customised: the frame gets what the flags name and nothing that Qt would add by itself.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (exStyle & WS_EX_TOOLWINDOW)
        flags |= Qt::Tool;
    if ((style & WS_CAPTION) != WS_CAPTION)
        return flags;
    flags |= Qt::WindowTitleHint;
    if (!(style & WS_SYSMENU))
        return flags;
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}
