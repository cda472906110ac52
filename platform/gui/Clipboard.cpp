/*
 * Guards the desktop's clipboard with one flag: emptying, setting and closing reach
 * DesktopClipboard only between a successful open and its close.
 */
#include "platform/gui/Clipboard.h"

#include "platform/gui/DesktopClipboard.h"

namespace {

bool g_open = false;

} // namespace

BOOL OpenClipboard() {
    if (g_open || !DesktopClipboard::Open())
        return FALSE;
    g_open = true;
    return TRUE;
}

BOOL EmptyClipboard() {
    return g_open && DesktopClipboard::Empty() ? TRUE : FALSE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL hMem) {
    if (!g_open || format != CF_TEXT || !hMem)
        return nullptr;
    return DesktopClipboard::SetText(hMem) ? hMem : nullptr;
}

BOOL CloseClipboard() {
    if (!g_open)
        return FALSE;
    // Cleared first, so that OpenClipboard can try again even when the desktop's side fails to
    // close.
    g_open = false;
    return DesktopClipboard::Close() ? TRUE : FALSE;
}
