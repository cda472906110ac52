#pragma once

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

} // namespace ContractDesktop
