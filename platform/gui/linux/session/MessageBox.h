#pragma once

// A modal message box with an exclamation mark and an OK button, kept out of the taskbar.
// Texts are CP932. Returns IDOK when the box closes. Events go on being handled meanwhile.
int ShowExclamationBox(const char* text, const char* caption);
