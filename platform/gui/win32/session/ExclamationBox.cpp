/*
 * Converts the CP932 text and caption, null counting as empty, and hands them to SessionApi. Both
 * functions convert alike, which lets the raise find a box by its texts.
 */
#include "platform/gui/ExclamationBox.h"

#include "platform/gui/WinUser.h"
#include "platform/gui/win32/WideText.h"
#include "platform/gui/win32/session/SessionApi.h"

int ShowExclamationBox(const char* text, const char* caption) {
    SessionApi::ShowExclamationBox(WideText::FromCp932(text ? text : ""),
                                   WideText::FromCp932(caption ? caption : ""));
    // OK is the box's only button.
    return IDOK;
}

void RaiseExclamationBox(const char* text, const char* caption) {
    SessionApi::RaiseExclamationBox(WideText::FromCp932(text ? text : ""),
                                    WideText::FromCp932(caption ? caption : ""));
}
