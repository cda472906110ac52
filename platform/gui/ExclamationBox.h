#pragma once

// The program's message boxes as each desktop shows them; the desktop session hands them to
// AfxMessageBox.

// A modal message box with an exclamation mark and an OK button, kept out of the taskbar.
// Texts are CP932. Returns IDOK when the box closes. Events go on being handled meanwhile.
int ShowExclamationBox(const char* text, const char* caption);
// Brings the box showing with these texts to the front.
void RaiseExclamationBox(const char* text, const char* caption);
