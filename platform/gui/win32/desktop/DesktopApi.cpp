/*
 * Carries out the calls of the desktop units with the system's own functions, taking rectangles as
 * four ints and handles as plain pointers. Clipboard text is followed by a second block that holds
 * its locale.
 */
#include "platform/gui/win32/desktop/DesktopApi.h"

#include "platform/core/win32/WindowsApi.h"
#include "platform/gui/win32/dialog/DialogApi.h"

namespace {

constexpr LCID kJapanese =
    MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), SORT_DEFAULT);

RECT ToRect(const int corners[4]) {
    return RECT{corners[0], corners[1], corners[2], corners[3]};
}

// Best effort: when a step fails, the text stays on the clipboard without the locale.
void SetClipboardLocale() {
    // The clipboard takes only movable memory, so the block has to be locked before it is written.
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(LCID));
    if (!block)
        return;
    *static_cast<LCID*>(::GlobalLock(block)) = kJapanese;
    ::GlobalUnlock(block);
    // The system owns the block once it accepts it; only a refused one is freed here.
    if (!::SetClipboardData(CF_LOCALE, block))
        ::GlobalFree(block);
}

} // namespace

int DesktopApi::ScreenSize(bool width) {
    return GetSystemMetrics(width ? SM_CXSCREEN : SM_CYSCREEN);
}

// The point starts as zeros, so a failed query gives 0, 0.
void DesktopApi::CursorPos(int& x, int& y) {
    POINT point{};
    GetCursorPos(&point);
    x = point.x;
    y = point.y;
}

bool DesktopApi::AnimateCaption(const int from[4], const int to[4]) {
    const RECT fromRect = ToRect(from);
    const RECT toRect = ToRect(to);
    return DrawAnimatedRects(nullptr, IDANI_CAPTION, &fromRect, &toRect) != FALSE;
}

void* DesktopApi::GlobalAlloc(unsigned flags, std::size_t bytes) {
    return ::GlobalAlloc(flags | GMEM_ZEROINIT, bytes);
}

void* DesktopApi::GlobalLock(void* block) {
    return ::GlobalLock(block);
}

bool DesktopApi::GlobalUnlock(void* block) {
    return ::GlobalUnlock(block) != FALSE;
}

void* DesktopApi::GlobalFree(void* block) {
    return ::GlobalFree(block);
}

bool DesktopApi::OpenClipboard() {
    return ::OpenClipboard(static_cast<HWND>(DialogApi::HiddenOwner())) != FALSE;
}

bool DesktopApi::EmptyClipboard() {
    return ::EmptyClipboard() != FALSE;
}

bool DesktopApi::SetClipboardText(void* block) {
    if (!::SetClipboardData(CF_TEXT, block))
        return false;
    // Runs only after the text is accepted, and its own failure does not change the result.
    SetClipboardLocale();
    return true;
}

bool DesktopApi::CloseClipboard() {
    return ::CloseClipboard() != FALSE;
}
