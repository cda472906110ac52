#include "platform/gui/linux/dialog/ControlFactory.h"

#include "platform/gui/WindowStyles.h"
#include "platform/gui/linux/dialog/DialogWidget.h"
#include "platform/gui/linux/dialog/MultiLineEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

bool Has(DWORD style, DWORD bits) {
    return (style & bits) == bits;
}

QWidget& CreateButton(const DialogItem& item, DialogWidget& dialog) {
    QAbstractButton* button = nullptr;
    if ((item.style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        button = new QCheckBox(&dialog);
    } else {
        auto* push = new QPushButton(&dialog);
        push->setDefault((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        button = push;
    }
    QObject::connect(button, &QAbstractButton::clicked, &dialog,
                     [&dialog, id = item.id] { dialog.ReportCommand(id); });
    return *button;
}

QWidget& CreateEdit(const DialogItem& item, DialogWidget& dialog) {
    if (!Has(item.style, ES_MULTILINE)) {
        auto* line = new QLineEdit(&dialog);
        line->setReadOnly(Has(item.style, ES_READONLY));
        line->setFrame(Has(item.style, WS_BORDER));
        return *line;
    }
    auto* edit = new MultiLineEdit(Has(item.style, ES_WANTRETURN), &dialog);
    edit->setReadOnly(Has(item.style, ES_READONLY));
    edit->setLineWrapMode(Has(item.style, ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                          : QPlainTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy(Has(item.style, WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Has(item.style, WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAlwaysOff);
    if (!Has(item.style, WS_BORDER))
        edit->setFrameShape(QFrame::NoFrame);
    return *edit;
}

QWidget& CreateStatic(DialogWidget& dialog) {
    auto* label = new QLabel(&dialog);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return *label;
}

} // namespace

QWidget& CreateControl(const DialogItem& item, DialogWidget& dialog) {
    QWidget& control = item.kind == ControlClass::Button ? CreateButton(item, dialog)
                       : item.kind == ControlClass::Edit ? CreateEdit(item, dialog)
                                                         : CreateStatic(dialog);
    if (item.kind != ControlClass::Static)
        control.setFocusPolicy(Has(item.style, WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    control.setEnabled(!Has(item.style, WS_DISABLED));
    control.setVisible(Has(item.style, WS_VISIBLE));
    return control;
}
