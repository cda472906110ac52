#pragma once

#include "platform/gui/DialogTemplate.h"

#include <cstdint>
#include <vector>

// A dialog template in the system's in-memory form (an extended template with its items),
// as CreateDialogIndirectParamW takes it; texts and the font's face converted with code page
// 932. The window is made hidden: it shows when it is asked to, as on every backend.
std::vector<std::uint16_t> DialogBytes(const DialogTemplate& dialogTemplate);
