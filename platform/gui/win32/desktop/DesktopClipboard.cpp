/*
 * Forwards each clipboard step to DesktopApi and keeps no state, so opening before the other steps
 * is up to the caller.
 */
#include "platform/gui/DesktopClipboard.h"

#include "platform/gui/win32/desktop/DesktopApi.h"

bool DesktopClipboard::Open() {
    return DesktopApi::OpenClipboard();
}

bool DesktopClipboard::Empty() {
    return DesktopApi::EmptyClipboard();
}

bool DesktopClipboard::SetText(HGLOBAL hMem) {
    return DesktopApi::SetClipboardText(reinterpret_cast<void*>(hMem));
}

bool DesktopClipboard::Close() {
    return DesktopApi::CloseClipboard();
}
