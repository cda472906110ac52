#include "platform/gui/win32/session/DesktopSession.h"

#include "platform/app/AfxMessageBox.h"
#include "platform/gui/ExclamationBox.h"
#include "platform/gui/SessionEnd.h"
#include "platform/gui/win32/session/SessionApi.h"
#include "platform/gui/UiQueuePump.h"

DesktopSession::DesktopSession()
    : m_pump(std::make_unique<UiQueuePump>()),
      m_sessionWindow(SessionApi::CreateSessionWindow(&EndRunForSession)) {
    AfxSetMessageBoxShow(&ShowExclamationBox, &RaiseExclamationBox);
    SessionApi::RegisterForRestart();
}

DesktopSession::~DesktopSession() {
    AfxSetMessageBoxShow(nullptr);
    if (m_sessionWindow)
        SessionApi::DestroySessionWindow(m_sessionWindow);
}
