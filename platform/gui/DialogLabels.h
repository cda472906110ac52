#pragma once

#include "platform/gui/DialogTemplate.h"

#include <cstddef>
#include <optional>
#include <span>

// The static text that labels a control showing no text of its own (an edit control): the one
// right above it or right to its left, the nearer, as the eye reads the dialog. Buttons and
// check boxes are named by their own texts and have none. Both backends name fields by it.
//
// Windows reads the label from the template's order instead (the static text before the
// control), which finds none, or a neighbour's, where a template lists each label after its
// field.
std::optional<std::size_t> FindLabel(std::span<const DialogItem> items, std::size_t control);
