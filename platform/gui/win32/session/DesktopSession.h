#pragma once

#include <memory>

class UiQueuePump;

// The desktop side of the framework for the process: the window queue fed into the system's
// message loop, the message boxes, and the end of the session (a logoff, or an installer
// closing the program through Restart Manager), which ends the run as the program's exit does;
// an installer that closed it starts it again.
class DesktopSession {
public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

private:
    std::unique_ptr<UiQueuePump> m_pump;
    void* m_sessionWindow;
};
