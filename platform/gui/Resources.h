#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/DialogTemplate.h"
#include "platform/gui/IconResource.h"
#include "platform/gui/MenuTemplate.h"

#include <span>
#include <string_view>

// A face the templates name that this desktop lacks, and the installed face with its metrics.
struct FontSubstitute {
    std::string_view face; // CP932, as the templates name it
    std::string_view installed;
};

// The program's resource module, as it hands it to the layer.
struct ResourceModule {
    std::span<const DialogTemplate* const> dialogs;
    std::span<const MenuTemplate* const> menus;
    std::span<const IconResource* const> icons;
    std::span<const FontSubstitute> fontSubstitutes;
};

// The program hands its resources over before its first window; the layer keeps the pointer.
void AfxSetResourceHandle(const ResourceModule& module);

// Null for an id the module does not hold, and before the module is handed over.
const DialogTemplate* FindDialogTemplate(UINT id);
const MenuTemplate* FindMenuTemplate(UINT id);
HICON FindIconResource(UINT id);
// The face itself when the module names no substitute for it.
std::string_view SubstituteFontFace(std::string_view face);

// The program's icon `id` at every size it has; null when there is none.
inline HICON LoadIcon(UINT id) {
    return FindIconResource(id);
}
