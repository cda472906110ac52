#include "platform/gui/linux/dialog/DialogBuilder.h"

#include "platform/gui/linux/dialog/ControlFactory.h"
#include "platform/gui/linux/dialog/ControlText.h"
#include "platform/gui/linux/dialog/DialogFrame.h"
#include "platform/gui/linux/dialog/DialogUnits.h"
#include "platform/gui/linux/dialog/TemplateFont.h"
#include "platform/gui/linux/dialog/WindowGeometry.h"
#include "platform/gui/WindowStyles.h"

std::unique_ptr<DialogWidget> BuildDialog(const DialogTemplate& dialogTemplate,
                                          DialogEvents events) {
    auto dialog = std::make_unique<DialogWidget>(
        DialogFrameFlags(dialogTemplate.style, dialogTemplate.exStyle), std::move(events));
    const QFont font = TemplateFont(dialogTemplate.font);
    dialog->setFont(font);
    const DialogUnits units = DialogUnits::ForFont(font);
    const QRect client =
        units.ToPixels(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
    dialog->setFixedSize(client.size());
    ControlText::Set(*dialog, dialogTemplate.caption);

    QWidget* firstTabStop = nullptr;
    for (const DialogItem& item : dialogTemplate.items) {
        QWidget& control = CreateControl(item, *dialog);
        control.setGeometry(units.ToPixels(item.x, item.y, item.cx, item.cy));
        ControlText::Set(control, item.text);
        dialog->AddControl(item.id, control);
        if (!firstTabStop && (item.style & WS_TABSTOP))
            firstTabStop = &control;
    }
    if (firstTabStop)
        firstTabStop->setFocus();

    if (dialogTemplate.style & DS_CENTER)
        WindowGeometry::CenterWindow(*dialog);
    else
        dialog->move(client.topLeft());
    return dialog;
}
