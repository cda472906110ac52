#pragma once

#include <memory>

class UiQueuePump;

// The desktop side of the framework for the process: the window queue fed into the system's
// message loop, and the message boxes.
class DesktopSession {
public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

private:
    std::unique_ptr<UiQueuePump> m_pump;
};
