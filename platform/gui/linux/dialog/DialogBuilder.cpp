#include "platform/gui/linux/dialog/DialogBuilder.h"

#include "platform/gui/Resources.h"
#include "platform/gui/WindowStyles.h"
#include "platform/gui/linux/dialog/ControlFactory.h"
#include "platform/gui/linux/dialog/ControlText.h"
#include "platform/gui/DialogLabels.h"
#include "platform/gui/linux/dialog/DialogUnits.h"
#include "platform/gui/linux/QtText.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <vector>

namespace {

int LogicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

// The buddy gives the field its label's text as its name and ties the two for screen readers
// (labelled by, label for); a mnemonic in the label would focus the field.
void TieLabels(std::span<const DialogItem> items, const std::vector<QWidget*>& controls) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (const std::optional<std::size_t> label = FindLabel(items, i))
            qobject_cast<QLabel*>(controls[*label])->setBuddy(controls[i]);
    }
}

} // namespace

QFont TemplateFont(const DialogFont& font) {
    QFont qfont(QtText::FromCp932(SubstituteFontFace(font.face)));
    // Points are converted to the font's em height in pixels, as the template's font is made.
    qfont.setPixelSize((font.pointSize * LogicalDpi() + 36) / 72);
    return qfont;
}

Qt::WindowFlags DialogFrameFlags(DWORD style, DWORD exStyle) {
    // Customised: the frame gets what the flags name and nothing that Qt would add by itself.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (exStyle & WS_EX_TOOLWINDOW)
        flags |= Qt::Tool;
    if ((style & WS_CAPTION) != WS_CAPTION)
        return flags;
    flags |= Qt::WindowTitleHint;
    if (!(style & WS_SYSMENU))
        return flags;
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

std::unique_ptr<DialogWindowQt> BuildDialog(const DialogTemplate& dialogTemplate,
                                            DialogEvents events) {
    auto dialog = std::make_unique<DialogWindowQt>(
        DialogFrameFlags(dialogTemplate.style, dialogTemplate.exStyle), std::move(events));
    const QFont font = TemplateFont(dialogTemplate.font);
    dialog->setFont(font);
    const DialogUnits units = DialogUnits::ForFont(font);
    const QRect client =
        units.ToPixels(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
    dialog->setFixedSize(client.size());
    ControlText::Set(*dialog, dialogTemplate.caption);

    QWidget* firstTabStop = nullptr;
    std::vector<QWidget*> controls;
    for (const DialogItem& item : dialogTemplate.items) {
        QWidget& control = CreateControl(item, *dialog);
        control.setGeometry(units.ToPixels(item.x, item.y, item.cx, item.cy));
        ControlText::Set(control, item.text);
        dialog->AddControl(item.id, control);
        controls.push_back(&control);
        if (!firstTabStop && (item.style & WS_TABSTOP))
            firstTabStop = &control;
    }
    TieLabels(dialogTemplate.items, controls);
    if (firstTabStop)
        firstTabStop->setFocus();

    if (dialogTemplate.style & DS_CENTER)
        dialog->CenterWindow();
    else
        dialog->move(client.topLeft());
    return dialog;
}
