#include "platform/gui/win32/session/DesktopSession.h"

#include "platform/app/AfxMessageBox.h"
#include "platform/gui/ExclamationBox.h"
#include "platform/gui/win32/session/UiQueuePump.h"

DesktopSession::DesktopSession() : m_pump(std::make_unique<UiQueuePump>()) {
    AfxSetMessageBoxShow(&ShowExclamationBox, &RaiseExclamationBox);
}

DesktopSession::~DesktopSession() {
    AfxSetMessageBoxShow(nullptr);
}
