#pragma once

#include <memory>

class UiQueuePump;

// A modal message box with an exclamation mark and an OK button, kept out of the taskbar.
// Texts are CP932. Returns IDOK when the box closes. Messages go on being handled meanwhile.
// The session shows the program's message boxes with it.
int ShowExclamationBox(const char* text, const char* caption);
// The box of that text already showing comes to the top.
void RaiseExclamationBox(const char* text, const char* caption);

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
