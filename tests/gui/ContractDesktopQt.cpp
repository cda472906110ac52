/*
 * Gives the contract tests a desktop made of Qt's offscreen platform. Text goes straight to and
 * from Qt's clipboard, while the tray functions find the Qt icon for a window and id, then read it
 * or make it signal a user's action. TrayReady's override stays until TrayDone lifts it, so the
 * two belong in pairs.
 */
#include "tests/gui/contract/ContractDesktop.h"

#include "platform/gui/WinUser.h"
#include "tests/gui/GuiTestApp.h"
#include "tests/gui/ShownBalloon.h"
#include "tests/support/seams/TrayHostOverride.h"
#include "tests/support/seams/TrayIconLookup.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QSystemTrayIcon>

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

// Offscreen, no host announces itself: the layer is told that one is there.
bool ContractDesktop::TrayReady() {
    OverrideTrayHostExists(true);
    return true;
}

void ContractDesktop::TrayDone() {
    OverrideTrayHostExists(std::nullopt);
}

bool ContractDesktop::TrayHolds(HWND hWnd, UINT uID) {
    NativeNotifyIconQt* icon = FindNotifyIcon(hWnd, uID);
    return icon && icon->Native()->isVisible();
}

// The icon must have been added before. Apart from the balloon click, WM_RBUTTONDOWN becomes
// Context and every other code Trigger.
void ContractDesktop::TrayReports(HWND hWnd, UINT uID, UINT code) {
    NativeNotifyIconQt* icon = FindNotifyIcon(hWnd, uID);
    if (code == NIN_BALLOONUSERCLICK) {
        icon->ShowBalloon("IP Address", "text", 0);
        ClickShownBalloon();
    } else {
        emit icon->Native()->activated(code == WM_RBUTTONDOWN ? QSystemTrayIcon::Context
                                                              : QSystemTrayIcon::Trigger);
    }
}
