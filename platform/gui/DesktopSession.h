#pragma once

#include <memory>

class UiQueuePump;

// The desktop side of the framework for the process: the window queue fed into the system's
// event loop, the message boxes, and what each system adds (session/DesktopSession.cpp). On
// Linux: Qt's application object, which reads `argc` and `argv`, and each tray host that
// appears announced to every window as the registered message "TaskbarCreated", the loss of the
// last one as TRAY_HOST_GONE_MESSAGE; without a display to open, one line names the reason and
// the process ends with status 1. On Windows: the end of the session (a logoff, or an installer
// closing the program through Restart Manager), which ends the run as the program's exit does,
// and an installer that closed it starting it again.
class DesktopSession {
public:
    DesktopSession(int& argc, char** argv);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    struct SystemSide {
        virtual ~SystemSide() = default;
    };

private:
    static std::unique_ptr<SystemSide> OpenSystemSide(int& argc, char** argv);

    std::unique_ptr<SystemSide> m_system;
    std::unique_ptr<UiQueuePump> m_pump;
};
