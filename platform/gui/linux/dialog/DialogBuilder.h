#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/DialogTemplate.h"
#include "platform/gui/linux/dialog/DialogWindow.h"

#include <QFont>
#include <Qt>

#include <memory>

// The window of a dialog template with all its controls, sized and placed in the template
// font's dialog units, not yet shown. The first control with a tab stop has the focus.
std::unique_ptr<DialogWindowQt> BuildDialog(const DialogTemplate& dialogTemplate,
                                            DialogEvents events);

// The font a dialog template names, at its point size on the primary screen. A face with no
// Linux install is replaced by one with the same metrics, so the layout in dialog units
// comes out as designed.
QFont TemplateFont(const DialogFont& font);

// The window flags of a dialog template's frame, from its style: a title bar for a caption, the
// system menu with a close box, and minimise and maximise boxes only where the style asks for
// them. As on Windows, the boxes come only with a title bar and a system menu. A tool window
// keeps out of the taskbar.
Qt::WindowFlags DialogFrameFlags(DWORD style, DWORD exStyle);
