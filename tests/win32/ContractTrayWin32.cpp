#include "tests/gui/contract/ContractDesktop.h"

#include "tests/win32/ShellIconId.h"
#include "tests/win32/ShellSide.h"

// Wine's shell keeps the tray on the suite's display.
bool ContractDesktop::TrayReady() {
    return true;
}

void ContractDesktop::TrayDone() {}

bool ContractDesktop::TrayHolds(HWND hWnd, UINT uID) {
    const UINT id = ShellIconId(hWnd, uID);
    return id != 0 && ShellSide::HoldsIcon(id);
}

void ContractDesktop::TrayReports(HWND hWnd, UINT uID, UINT code) {
    ShellSide::SendIconEvent(ShellIconId(hWnd, uID), code);
    ShellSide::DispatchWaitingMessages();
}
