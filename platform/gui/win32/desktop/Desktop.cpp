/*
 * Offers screen, cursor, caption animation, global memory and clipboard calls on top of
 * DesktopApi, checking arguments before passing them on. The clipboard calls share one flag that
 * opening sets and closing clears; emptying, setting and closing fail without it.
 */
#include "platform/core/MemoryFault.h"
#include "platform/gui/AnimatedRects.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/GlobalMemory.h"
#include "platform/gui/ScreenMetrics.h"
#include "platform/gui/win32/desktop/DesktopApi.h"

#include <new>

namespace {

// True between a successful OpenClipboard and the next CloseClipboard; a second open in between
// fails.
bool g_clipboardOpen = false;

void* Block(HGLOBAL hMem) {
    return reinterpret_cast<void*>(hMem);
}

} // namespace

int GetSystemMetrics(int index) {
    if (index != SM_CXSCREEN && index != SM_CYSCREEN)
        return 0;
    return DesktopApi::ScreenSize(index == SM_CXSCREEN);
}

BOOL GetCursorPos(POINT* point) {
    if (!point)
        return FALSE;
    int x = 0, y = 0;
    DesktopApi::CursorPos(x, y);
    *point = POINT{x, y};
    return TRUE;
}

BOOL DrawAnimatedRects(int idAni, const RECT* from, const RECT* to) {
    if (idAni != IDANI_CAPTION || !from || !to)
        return FALSE;
    const int fromCorners[4] = {from->left, from->top, from->right, from->bottom};
    const int toCorners[4] = {to->left, to->top, to->right, to->bottom};
    return DesktopApi::AnimateCaption(fromCorners, toCorners) ? TRUE : FALSE;
}

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    // A bad_alloc thrown here becomes a null handle, so callers have one kind of failure to check.
    try {
        MemoryFault::Allocating();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(DesktopApi::GlobalAlloc(flags, bytes));
}

void* GlobalLock(HGLOBAL hMem) {
    return hMem ? DesktopApi::GlobalLock(Block(hMem)) : nullptr;
}

// FALSE is also the normal answer when the last lock is given up, as the system returns zero then.
BOOL GlobalUnlock(HGLOBAL hMem) {
    return hMem && DesktopApi::GlobalUnlock(Block(hMem)) ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    return hMem ? reinterpret_cast<HGLOBAL>(DesktopApi::GlobalFree(Block(hMem))) : nullptr;
}

BOOL OpenClipboard() {
    if (g_clipboardOpen || !DesktopApi::OpenClipboard())
        return FALSE;
    g_clipboardOpen = true;
    return TRUE;
}

BOOL EmptyClipboard() {
    return g_clipboardOpen && DesktopApi::EmptyClipboard() ? TRUE : FALSE;
}

// On success the clipboard owns the block and the caller must not free it; on null it stays the
// caller's.
HGLOBAL SetClipboardData(UINT format, HGLOBAL hMem) {
    if (!g_clipboardOpen || format != CF_TEXT || !hMem)
        return nullptr;
    return DesktopApi::SetClipboardText(Block(hMem)) ? hMem : nullptr;
}

BOOL CloseClipboard() {
    if (!g_clipboardOpen)
        return FALSE;
    // Cleared before the system's call, so the flag is down even if closing fails.
    g_clipboardOpen = false;
    return DesktopApi::CloseClipboard() ? TRUE : FALSE;
}
