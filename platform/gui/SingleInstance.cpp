/*
 * Turns the message name into its registered number for the broadcast.
 */
#include "platform/gui/SingleInstance.h"

#include "platform/gui/CWnd.h"
#include "platform/thread/Messages.h"

void AnnounceSecondStart() {
    CWnd::SendToAllWindows(RegisterWindowMessage(SECOND_START_MESSAGE));
}
