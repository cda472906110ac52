#include "platform/gui/DesktopSession.h"

#include "platform/app/AfxMessageBox.h"
#include "platform/gui/ExclamationBox.h"
#include "platform/gui/UiQueuePump.h"

// The system's side first: on Linux the pump needs Qt's application object.
DesktopSession::DesktopSession(int& argc, char** argv)
    : m_system(OpenSystemSide(argc, argv)), m_pump(std::make_unique<UiQueuePump>()) {
    AfxSetMessageBoxShow(&ShowExclamationBox, &RaiseExclamationBox);
}

DesktopSession::~DesktopSession() {
    AfxSetMessageBoxShow(nullptr);
}
