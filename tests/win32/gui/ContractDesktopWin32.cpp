#include "tests/gui/contract/ContractDesktop.h"

#include "platform/gui/win32/dialog/DialogApi.h"
#include "tests/win32/gui/SystemWindows.h"

#include <cstdlib>

// Wine draws its windows on an X display.
bool ContractDesktop::Ready() {
    if (!std::getenv("DISPLAY"))
        return false;
    // The hidden owner belongs to the thread that first asks for it: this one, not a helper
    // thread, which never takes its messages and takes the window along as it ends.
    DialogApi::HiddenOwner();
    return true;
}

std::string ContractDesktop::PastedText() {
    return SystemWindows::Utf8(SystemWindows::ClipboardUnicodeText());
}

void ContractDesktop::CopyText(const std::string& utf8) {
    SystemWindows::PlaceClipboardUnicodeText(SystemWindows::Wide(utf8));
}
