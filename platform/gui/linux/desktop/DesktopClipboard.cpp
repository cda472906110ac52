#include "platform/gui/DesktopClipboard.h"

#include "platform/gui/linux/desktop/GlobalBlock.h"
#include "platform/gui/linux/QtText.h"

#include <QClipboard>
#include <QGuiApplication>

#include <string_view>

namespace {

QClipboard* QtClipboard() {
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}

// The bytes up to the first zero byte, never past the block.
std::string_view TextOf(const GlobalBlock& block) {
    const std::string_view bytes(block.bytes.data(), block.bytes.size());
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace

bool DesktopClipboard::Open() {
    return QtClipboard() != nullptr;
}

bool DesktopClipboard::Empty() {
    QtClipboard()->clear();
    return true;
}

bool DesktopClipboard::SetText(HGLOBAL hMem) {
    QtClipboard()->setText(QtText::FromCp932(TextOf(*hMem)));
    // The desktop holds the text itself, so the block that the clipboard takes over goes now.
    GlobalFree(hMem);
    return true;
}

bool DesktopClipboard::Close() {
    return true;
}
