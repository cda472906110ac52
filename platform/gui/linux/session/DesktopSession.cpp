#include "platform/gui/linux/session/DesktopSession.h"

#include "platform/app/AfxMessageBox.h"
#include "platform/gui/ExclamationBox.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/CWnd.h"
#include "platform/gui/TrayHost.h"
#include "platform/gui/linux/session/GuiApplication.h"
#include "platform/gui/UiQueuePump.h"
#include "platform/gui/linux/tray/TrayHostWatcher.h"
#include "platform/gui/linux/x11/WindowHints.h"
#include "platform/thread/Messages.h"

#include <QDBusConnection>

#include <new>

namespace {

// Told from Qt's event loop, where nothing else would catch memory that runs out: the windows
// not yet told hear of the next change.
void Announce(const char* message) {
    try {
        RefreshSkipTaskbarMarks();
        CWnd::SendToAllWindows(RegisterWindowMessage(message));
    } catch (const CMemoryException&) {
    } catch (const std::bad_alloc&) {
    }
}

void OnTrayHostArrived() {
    Announce("TaskbarCreated");
}

void OnLastTrayHostGone() {
    Announce(TRAY_HOST_GONE_MESSAGE);
}

} // namespace

DesktopSession::DesktopSession(int& argc, char** argv)
    : m_app(std::make_unique<GuiApplication>(argc, argv)), m_pump(std::make_unique<UiQueuePump>()),
      m_watcher(std::make_unique<TrayHostWatcher>(QDBusConnection::sessionBus(), &OnTrayHostArrived,
                                                  &OnLastTrayHostGone)) {
    AfxSetMessageBoxShow(&ShowExclamationBox, &RaiseExclamationBox);
}

DesktopSession::~DesktopSession() {
    AfxSetMessageBoxShow(nullptr);
}
