#include "platform/gui/Resources.h"

#include "res/ResourceTables.h"

#include <array>

const DialogTemplate* FindDialogTemplate(UINT id) {
    for (const DialogTemplate* dialog : std::array{&kHostDialog, &kCheckerDialog}) {
        if (dialog->id == id)
            return dialog;
    }
    return nullptr;
}

const MenuTemplate* FindMenuTemplate(UINT id) {
    return kTrayMenu.id == id ? &kTrayMenu : nullptr;
}

HICON FindIconResource(UINT id) {
    return kMainIcon.id == id ? &kMainIcon : nullptr;
}
