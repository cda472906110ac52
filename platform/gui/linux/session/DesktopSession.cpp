#include "platform/gui/DesktopSession.h"

#include "platform/core/Exceptions.h"
#include "platform/gui/CWnd.h"
#include "platform/gui/TrayHost.h"
#include "platform/gui/linux/session/GuiApplication.h"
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

// Qt's application object, then the watch for the desktop's tray hosts on its session bus.
class QtSide : public DesktopSession::SystemSide {
public:
    QtSide(int& argc, char** argv)
        : m_app(std::make_unique<GuiApplication>(argc, argv)),
          m_watcher(std::make_unique<TrayHostWatcher>(QDBusConnection::sessionBus(),
                                                      &OnTrayHostArrived, &OnLastTrayHostGone)) {}

private:
    std::unique_ptr<GuiApplication> m_app;
    std::unique_ptr<TrayHostWatcher> m_watcher;
};

} // namespace

std::unique_ptr<DesktopSession::SystemSide> DesktopSession::OpenSystemSide(int& argc, char** argv) {
    return std::make_unique<QtSide>(argc, argv);
}
