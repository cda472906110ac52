/*
 * Builds a modal warning box from CP932 texts, showing a null one as empty, and blocks in a nested
 * event loop until it closes.
 */
#include "platform/gui/linux/session/MessageBox.h"

#include "platform/gui/linux/session/QtText.h"
#include "platform/gui/linux/x11/SkipTaskbar.h"
#include "platform/gui/WinUser.h"

#include <QMessageBox>

int ShowExclamationBox(const char* text, const char* caption) {
    QMessageBox box(QMessageBox::Warning, QtText::FromCp932(caption ? caption : ""),
                    QtText::FromCp932Lines(text ? text : ""), QMessageBox::Ok);
    MarkSkipTaskbar(box);
    box.exec();
    return IDOK;
}
