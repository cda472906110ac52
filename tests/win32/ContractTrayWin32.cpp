#include "tests/gui/contract/ContractDesktop.h"

#include "platform/gui/NotifyIcons.h"
#include "tests/win32/ShellSide.h"

// Wine's shell keeps the tray on the suite's display.
bool ContractDesktop::TrayReady() {
    return true;
}

void ContractDesktop::TrayDone() {
    ShellSide::Forget();
}

// The shell knows an icon by the tray's window and a number of the layer's, never by the
// program's window and uID: the contract holds one icon at a time, which is the one the shell
// took last while the program has an icon of hWnd and uID.
bool ContractDesktop::TrayHolds(HWND hWnd, UINT uID) {
    const auto icon = ShellSide::LastAdded();
    return NotifyIcons::Find(hWnd, uID) && icon && ShellSide::HoldsIcon(*icon);
}

void ContractDesktop::TrayReports(HWND, UINT, UINT code) {
    if (const auto icon = ShellSide::LastAdded())
        ShellSide::SendIconEvent(*icon, code);
    ShellSide::DispatchWaitingMessages();
}
