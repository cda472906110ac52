#include "platform/gui/linux/dialog/ControlFactory.h"

#include "platform/gui/WindowStyles.h"
#include "platform/gui/linux/dialog/DialogWindow.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

bool Has(DWORD style, DWORD bits) {
    return (style & bits) == bits;
}

// A multi-line edit control. Tab always moves the focus; Enter stays in the control when the
// template says it wants it, and otherwise goes to the default button.
class MultiLineEdit : public QPlainTextEdit {
public:
    MultiLineEdit(bool wantReturn, QWidget* parent)
        : QPlainTextEdit(parent), m_wantReturn(wantReturn) {
        setTabChangesFocus(true);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && !m_wantReturn) {
            event->ignore();
            return;
        }
        // A read-only control would pass the key on to the dialog and press its default button.
        if (enter && isReadOnly()) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    bool m_wantReturn;
};

QWidget& CreateButton(const DialogItem& item, DialogWindowQt& dialog) {
    const auto report = [&dialog, id = item.id] { dialog.ReportCommand(id); };
    if ((item.style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        auto* box = new QCheckBox(&dialog);
        // Every switch the user makes, also a screen reader's toggle, which is no click. The
        // program's own switches are made with the box's signals blocked.
        QObject::connect(box, &QAbstractButton::toggled, &dialog, report);
        return *box;
    }
    auto* push = new QPushButton(&dialog);
    push->setDefault((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    QObject::connect(push, &QAbstractButton::clicked, &dialog, report);
    return *push;
}

QWidget& CreateEdit(const DialogItem& item, DialogWindowQt& dialog) {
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

QWidget& CreateStatic(DialogWindowQt& dialog) {
    auto* label = new QLabel(&dialog);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return *label;
}

} // namespace

QWidget& CreateControl(const DialogItem& item, DialogWindowQt& dialog) {
    QWidget& control = item.kind == ControlClass::Button ? CreateButton(item, dialog)
                       : item.kind == ControlClass::Edit ? CreateEdit(item, dialog)
                                                         : CreateStatic(dialog);
    if (item.kind != ControlClass::Static)
        control.setFocusPolicy(Has(item.style, WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    control.setEnabled(!Has(item.style, WS_DISABLED));
    control.setVisible(Has(item.style, WS_VISIBLE));
    return control;
}
