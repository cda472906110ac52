#include "platform/gui/ControlText.h"

#include "platform/core/MemoryFault.h"
#include "platform/gui/QtText.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVariant>

namespace {

constexpr char kBytesProperty[] = "cp932Bytes";
constexpr char kShownProperty[] = "cp932Shown";

QString Shown(const QWidget& widget) {
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (auto* line = qobject_cast<const QLineEdit*>(&widget))
        return line->text();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(&widget))
        return edit->toPlainText();
    return widget.windowTitle();
}

void Show(QWidget& widget, const QString& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(&widget))
        label->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(&widget))
        line->setText(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget)) {
        edit->setPlainText(text);
        // A new text is shown from its top, where the newest line is.
        edit->verticalScrollBar()->setValue(0);
    } else
        widget.setWindowTitle(text);
}

bool UserCanEdit(const QWidget& widget) {
    if (auto* line = qobject_cast<const QLineEdit*>(&widget))
        return !line->isReadOnly();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(&widget))
        return !edit->isReadOnly();
    return false;
}

} // namespace

void ControlText::Set(QWidget& widget, std::string_view cp932) {
    MemoryFault::Allocating();
    const bool multiLine = qobject_cast<QPlainTextEdit*>(&widget) != nullptr;
    const QString shown = multiLine ? QtText::FromCp932Lines(cp932) : QtText::FromCp932(cp932);
    const QByteArray bytes(cp932.data(), static_cast<qsizetype>(cp932.size()));
    // Only a text the user can change needs its shown form kept, to notice an edit.
    const QVariant shownForm = UserCanEdit(widget) ? QVariant(shown) : QVariant();
    // Everything is made before the widget changes; the bytes go in first.
    widget.setProperty(kBytesProperty, bytes);
    widget.setProperty(kShownProperty, shownForm);
    Show(widget, shown);
}

std::string ControlText::Get(const QWidget& widget) {
    MemoryFault::Allocating();
    const QVariant bytes = widget.property(kBytesProperty);
    // A read-only history of thousands of lines is never converted back just to be compared.
    if (bytes.isValid() && !UserCanEdit(widget))
        return bytes.toByteArray().toStdString();
    const QString shown = Shown(widget);
    if (bytes.isValid() && shown == widget.property(kShownProperty))
        return bytes.toByteArray().toStdString();
    if (qobject_cast<const QPlainTextEdit*>(&widget))
        return QtText::ToCp932Lines(shown);
    return QtText::ToCp932(shown);
}
