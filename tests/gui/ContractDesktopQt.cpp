#include "tests/gui/contract/ContractDesktop.h"

#include "tests/gui/GuiTestApp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

// The offscreen platform is a desktop on every machine.
bool ContractDesktop::Ready() {
    EnsureGuiApp();
    return true;
}

std::string ContractDesktop::PastedText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

void ContractDesktop::CopyText(const std::string& utf8) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
}
