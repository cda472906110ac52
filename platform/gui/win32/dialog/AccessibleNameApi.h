#pragma once

#include <string>

// The name screen readers read for a dialog's control, in place of the one the system guesses
// from the template's order. A window is the system's handle.
namespace AccessibleNameApi {

// False when the dialog has no such control or the system takes no name for it.
bool NameItem(void* window, int id, const std::wstring& name);

} // namespace AccessibleNameApi
