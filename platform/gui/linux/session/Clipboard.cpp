#include "platform/gui/Clipboard.h"

#include "platform/core/MemoryFault.h"
#include "platform/gui/linux/session/QtText.h"

#include <QClipboard>
#include <QGuiApplication>

#include <new>
#include <string_view>
#include <vector>

// Blocks exist only to carry text to the clipboard, and never move: a lock only hands out the
// bytes.
struct GlobalBlock {
    std::vector<char> bytes;
};

namespace {

bool g_open = false;

QClipboard* DesktopClipboard() {
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}

// The bytes up to the first zero byte, never past the block.
std::string_view TextOf(const GlobalBlock& block) {
    const std::string_view bytes(block.bytes.data(), block.bytes.size());
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    try {
        MemoryFault::Allocating();
        return new GlobalBlock{std::vector<char>(bytes)};
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* GlobalLock(HGLOBAL hMem) {
    return hMem ? hMem->bytes.data() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL) {
    return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    delete hMem;
    return nullptr;
}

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
    DesktopClipboard()->setText(QtText::FromCp932(TextOf(*hMem)));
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
