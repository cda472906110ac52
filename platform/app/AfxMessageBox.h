#pragma once

#include "platform/core/WinDef.h"

// Message box types: the buttons, ORed with an icon.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;

// Shows `text` (CP932) to the user with the exclamation mark, titled with the application's
// name, and returns the button chosen (1 for OK).
int AfxMessageBox(const char* text, UINT type = MB_OK);

// How the desktop shows a box, given the text and the caption: set by the desktop session for
// as long as it lasts. Without one the text goes to standard error as one line.
using MessageBoxShow = int (*)(const char* text, const char* caption);
void AfxSetMessageBoxShow(MessageBoxShow show);
