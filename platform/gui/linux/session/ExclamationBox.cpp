/*
 * Shows a modal warning box built from CP932 texts, and can bring one that is already open back to
 * the front.
 */
#include "platform/gui/ExclamationBox.h"

#include "platform/gui/WinUser.h"
#include "platform/gui/linux/QtText.h"
#include "platform/gui/linux/x11/WindowHints.h"

#include <QApplication>
#include <QMessageBox>

int ShowExclamationBox(const char* text, const char* caption) {
    QMessageBox box(QMessageBox::Warning, QtText::FromCp932(caption ? caption : ""),
                    QtText::FromCp932Lines(text ? text : ""), QMessageBox::Ok);
    MarkSkipTaskbar(box);
    box.exec();
    return IDOK;
}

void RaiseExclamationBox(const char* text, const char* caption) {
    // Converted exactly as ShowExclamationBox does, null becoming empty, because an open box is
    // recognised only by its displayed strings. With no match nothing happens.
    const QString shown = QtText::FromCp932Lines(text ? text : "");
    const QString title = QtText::FromCp932(caption ? caption : "");
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box && box->isVisible() && box->text() == shown && box->windowTitle() == title) {
            box->raise();
            box->activateWindow();
        }
    }
}
