#include "platform/gui/linux/dialog/ControlText.h"

#include "platform/gui/FrontEdit.h"
#include "platform/gui/linux/QtText.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>

#include <optional>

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

void ShowFromTop(QPlainTextEdit& edit) {
    // A new text is shown from its top, where the newest line is.
    edit.verticalScrollBar()->setValue(0);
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
        ShowFromTop(*edit);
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

// Outside an edit block a cursor lays out the line it ends on, to remember its column; in a
// hidden window nothing lays that line out again, so each edit kept one more line's layout.
void ReplaceSelection(QTextCursor& cursor, const QString& text) {
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
}

// A read-only history that gains lines at its top, and loses them at its end, is edited in
// place: rebuilding thousands of lines each time stalls the window. False when the new text is
// no such edit of the bytes the widget shows.
bool EditInPlace(QWidget& widget, std::string_view cp932) {
    auto* edit = qobject_cast<QPlainTextEdit*>(&widget);
    const QVariant oldBytes = widget.property(kBytesProperty);
    if (!edit || UserCanEdit(widget) || !oldBytes.isValid())
        return false;
    const QByteArray oldArray = oldBytes.toByteArray();
    const std::string_view old(oldArray.constData(), static_cast<std::size_t>(oldArray.size()));
    const std::optional<FrontEdit> found = FindFrontEdit(old, cp932);
    if (!found)
        return false;
    const QString inserted = QtText::FromCp932Lines(cp932.substr(0, found->inserted));
    const qsizetype dropped = QtText::FromCp932Lines(old.substr(found->kept)).size();
    const QByteArray bytes(cp932.data(), static_cast<qsizetype>(cp932.size()));
    widget.setProperty(kBytesProperty, bytes);
    QTextDocument& document = *edit->document();
    // No undo steps pile up in a history that is never undone.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    // Two edits, not one block: the document would report one change spanning all of it.
    QTextCursor cursor(&document);
    const int end = document.characterCount() - 1;
    cursor.setPosition(end);
    cursor.setPosition(end - static_cast<int>(dropped), QTextCursor::KeepAnchor);
    ReplaceSelection(cursor, {});
    cursor.setPosition(0);
    ReplaceSelection(cursor, inserted);
    document.setUndoRedoEnabled(undo);
    ShowFromTop(*edit);
    return true;
}

} // namespace

void ControlText::Set(QWidget& widget, std::string_view cp932) {
    if (EditInPlace(widget, cp932))
        return;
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
