#include "platform/gui/win32/session/DesktopSession.h"

#include "platform/app/AfxMessageBox.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/win32/WideText.h"
#include "platform/gui/win32/session/SessionApi.h"
#include "platform/gui/win32/session/UiQueuePump.h"

DesktopSession::DesktopSession() : m_pump(std::make_unique<UiQueuePump>()) {
    AfxSetMessageBoxShow(&ShowExclamationBox, &RaiseExclamationBox);
}

DesktopSession::~DesktopSession() {
    AfxSetMessageBoxShow(nullptr);
}

int ShowExclamationBox(const char* text, const char* caption) {
    SessionApi::ShowExclamationBox(WideText::FromCp932(text ? text : ""),
                                   WideText::FromCp932(caption ? caption : ""));
    return IDOK;
}

void RaiseExclamationBox(const char* text, const char* caption) {
    SessionApi::RaiseExclamationBox(WideText::FromCp932(text ? text : ""),
                                    WideText::FromCp932(caption ? caption : ""));
}
