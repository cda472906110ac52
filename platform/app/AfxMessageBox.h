#pragma once

#include "platform/core/WinDef.h"

// Message box types: the buttons, ORed with an icon.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;

// Shows `text` (CP932) to the user, titled with the application's name, and returns the
// button chosen (1 for OK).
int AfxMessageBox(const char* text, UINT type = MB_OK);
