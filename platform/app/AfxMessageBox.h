#pragma once

#include "platform/core/WinDef.h"

// Message box types: the buttons, ORed with an icon.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;

// Shows `text` (CP932) to the user with the exclamation mark, titled with the application's
// name, and returns the button chosen (1 for OK). While a box with the same text shows, it is
// raised instead, and 0 is returned at once; also 0 when memory runs out.
int AfxMessageBox(const char* text, UINT type = MB_OK);

// How the desktop shows a box, given the text and the caption, and brings one that shows to the
// front: set by the desktop session for as long as it lasts. Without a way to show one the text
// goes to standard error as one line.
using MessageBoxShow = int (*)(const char* text, const char* caption);
using MessageBoxRaise = void (*)(const char* text, const char* caption);
void AfxSetMessageBoxShow(MessageBoxShow show, MessageBoxRaise raise = nullptr);
