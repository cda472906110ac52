#pragma once

#include <memory>

class QApplication;

// The desktop session of the program: Qt's application object, set up for a program that
// lives in the tray (closing or hiding its last window does not end it) and that ends, as its
// exit ends it, when the session manager ends the session.
class GuiApplication {
public:
    // Without a display to open, prints one line naming the reason on stderr and ends the
    // process with status 1, where Qt would abort.
    GuiApplication(int& argc, char** argv);
    ~GuiApplication();
    GuiApplication(const GuiApplication&) = delete;
    GuiApplication& operator=(const GuiApplication&) = delete;

private:
    std::unique_ptr<QApplication> m_app;
};
