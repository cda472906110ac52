/*
 * Turns a dialog template into a Qt dialog with its controls. The font is settled first, because
 * the dialog units derive from it and convert the position and size of the window and of each
 * control. The caller owns the finished widget, which has taken over the events.
 */
#include "platform/gui/DialogBuilder.h"

#include "platform/gui/ControlFactory.h"
#include "platform/gui/ControlText.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/TemplateFont.h"
#include "platform/gui/WindowGeometry.h"
#include "platform/gui/WindowStyles.h"

namespace {

Qt::WindowFlags FlagsOf(const DialogTemplate& dialogTemplate) {
    // A modal frame without minimise and maximise boxes.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Qt::Tool includes the bits of Qt::Dialog, so adding it changes the window's type to a tool
    // window.
    if (dialogTemplate.exStyle & WS_EX_TOOLWINDOW)
        flags |= Qt::Tool;
    return flags;
}

} // namespace

std::unique_ptr<DialogWidget> BuildDialog(const DialogTemplate& dialogTemplate,
                                          DialogEvents events) {
    auto dialog = std::make_unique<DialogWidget>(FlagsOf(dialogTemplate), std::move(events));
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
        // The first item with WS_TABSTOP, in template order, gets the focus: if only the second
        // and third have it, the second wins.
        if (!firstTabStop && (item.style & WS_TABSTOP))
            firstTabStop = &control;
    }
    if (firstTabStop)
        firstTabStop->setFocus();

    // Without DS_CENTER the template's own position, converted to pixels, places the window.
    if (dialogTemplate.style & DS_CENTER)
        WindowGeometry::CenterWindow(*dialog);
    else
        dialog->move(client.topLeft());
    return dialog;
}
