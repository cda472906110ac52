#include "platform/gui/Clipboard.h"

#include "platform/gui/linux/session/QtText.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <string_view>

namespace {

bool g_open = false;

QClipboard* DesktopClipboard() {
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}

// The bytes up to the first zero byte, never past the block.
std::string_view TextOf(HGLOBAL hMem) {
    const std::size_t size = GlobalSize(hMem);
    if (size == 0)
        return {};
    const char* bytes = static_cast<const char*>(GlobalLock(hMem));
    const void* end = std::memchr(bytes, '\0', size);
    return std::string_view(
        bytes, end ? static_cast<std::size_t>(static_cast<const char*>(end) - bytes) : size);
}

} // namespace

BOOL OpenClipboard() {
    if (g_open || !DesktopClipboard())
        return FALSE;
    g_open = true;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!g_open)
        return FALSE;
    DesktopClipboard()->clear();
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL hMem) {
    if (!g_open || format != CF_TEXT || !hMem)
        return nullptr;
    DesktopClipboard()->setText(QtText::FromCp932(TextOf(hMem)));
    // The desktop holds the text itself, so the block that the clipboard takes over goes now.
    GlobalFree(hMem);
    return hMem;
}

BOOL CloseClipboard() {
    if (!g_open)
        return FALSE;
    g_open = false;
    return TRUE;
}
