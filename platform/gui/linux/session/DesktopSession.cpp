#include "platform/gui/linux/session/DesktopSession.h"

#include "platform/app/AfxMessageBox.h"
#include "platform/gui/CWnd.h"
#include "platform/gui/TrayHost.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/linux/session/GuiApplication.h"
#include "platform/gui/linux/session/QtText.h"
#include "platform/gui/linux/session/UiQueuePump.h"
#include "platform/gui/linux/tray/TrayHostWatcher.h"
#include "platform/gui/linux/x11/WindowHints.h"
#include "platform/thread/Messages.h"

#include <QDBusConnection>
#include <QMessageBox>

DesktopSession::DesktopSession(int& argc, char** argv)
    : m_app(std::make_unique<GuiApplication>(argc, argv)), m_pump(std::make_unique<UiQueuePump>()),
      m_watcher(std::make_unique<TrayHostWatcher>(QDBusConnection::sessionBus(),
                                                  &DesktopSession::AnnounceTrayHost,
                                                  &DesktopSession::AnnounceTrayHostGone)) {
    AfxSetMessageBoxShow(&ShowExclamationBox);
}

DesktopSession::~DesktopSession() {
    AfxSetMessageBoxShow(nullptr);
}

void DesktopSession::AnnounceTrayHost() {
    RefreshSkipTaskbarMarks();
    CWnd::SendToAllWindows(RegisterWindowMessage("TaskbarCreated"));
}

void DesktopSession::AnnounceTrayHostGone() {
    RefreshSkipTaskbarMarks();
    CWnd::SendToAllWindows(RegisterWindowMessage(TRAY_HOST_GONE_MESSAGE));
}

int ShowExclamationBox(const char* text, const char* caption) {
    QMessageBox box(QMessageBox::Warning, QtText::FromCp932(caption ? caption : ""),
                    QtText::FromCp932Lines(text ? text : ""), QMessageBox::Ok);
    MarkSkipTaskbar(box);
    box.exec();
    return IDOK;
}
