#include "platform/gui/DesktopSession.h"

#include "platform/app/AfxMessageBox.h"
#include "platform/gui/CWnd.h"
#include "platform/gui/GuiApplication.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/SkipTaskbar.h"
#include "platform/gui/TrayHost.h"
#include "platform/gui/TrayHostWatcher.h"
#include "platform/gui/UiQueuePump.h"
#include "platform/thread/Messages.h"

#include <QDBusConnection>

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
