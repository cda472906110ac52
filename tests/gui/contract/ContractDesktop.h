#pragma once

#include "platform/core/WinDef.h"

#include <string>

// Each system's side of the contract suites, which hold what both backends of an interface
// promise: its desktop made ready for windows, and what another program sees of ours there.
namespace ContractDesktop {

// False when the machine has no desktop to show windows on.
bool Ready();
// What another program pastes from the clipboard, as UTF-8; empty when it holds no text.
std::string PastedText();
// Text that another program placed on the clipboard, given as UTF-8.
void CopyText(const std::string& utf8);

// A tray host that shows icons; false when the machine has none.
bool TrayReady();
void TrayDone();
// Whether the host holds the icon of hWnd and uID.
bool TrayHolds(HWND hWnd, UINT uID);
// The host reports `code` (WM_LBUTTONDOWN, WM_RBUTTONDOWN or NIN_BALLOONUSERCLICK) on the icon;
// what the layer posts for it is in the window queue on return.
void TrayReports(HWND hWnd, UINT uID, UINT code);

} // namespace ContractDesktop
