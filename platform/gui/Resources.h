#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/DialogTemplate.h"
#include "platform/gui/IconResource.h"
#include "platform/gui/MenuTemplate.h"

// The program's resource module: defined by res/, null for an id it does not hold.
const DialogTemplate* FindDialogTemplate(UINT id);
const MenuTemplate* FindMenuTemplate(UINT id);
HICON FindIconResource(UINT id);

// The program's icon `id` at every size it has; null when there is none.
inline HICON LoadIcon(UINT id) {
    return FindIconResource(id);
}
