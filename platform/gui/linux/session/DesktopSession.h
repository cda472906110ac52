#pragma once

#include <memory>

class GuiApplication;
class TrayHostWatcher;
class UiQueuePump;

// The desktop side of the framework for the process: Qt's application object, the window queue
// fed into its event loop, the message boxes, and each tray host that appears announced to
// every window as the registered message "TaskbarCreated", the loss of the last one as
// TRAY_HOST_GONE_MESSAGE.
class DesktopSession {
public:
    // Without a display to open, prints one line naming the reason and ends the process with
    // status 1.
    DesktopSession(int& argc, char** argv);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

private:
    std::unique_ptr<GuiApplication> m_app;
    std::unique_ptr<UiQueuePump> m_pump;
    std::unique_ptr<TrayHostWatcher> m_watcher;
};
