#pragma once

#include "platform/gui/DialogTemplate.h"

#include <QFont>

// The font a dialog template names, at its point size on the primary screen. A face with no
// Linux install is replaced by one with the same metrics, so the layout in dialog units
// comes out as designed.
QFont TemplateFont(const DialogFont& font);
