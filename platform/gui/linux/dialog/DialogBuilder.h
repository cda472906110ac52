#pragma once

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/linux/dialog/DialogWidget.h"

#include <memory>

// The window of a dialog template with all its controls, sized and placed in the template
// font's dialog units, not yet shown. The first control with a tab stop has the focus.
std::unique_ptr<DialogWidget> BuildDialog(const DialogTemplate& dialogTemplate,
                                          DialogEvents events);
