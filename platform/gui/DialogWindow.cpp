/*
 * Looks a dialog template up by id and passes it to FromTemplate with the events, or returns null.
 */
#include "platform/gui/DialogWindow.h"

#include "platform/gui/Resources.h"

std::unique_ptr<DialogWindow> DialogWindow::Create(UINT templateId, bool owned,
                                                   DialogEvents events) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    return dialogTemplate ? FromTemplate(*dialogTemplate, owned, std::move(events)) : nullptr;
}
