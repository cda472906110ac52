#pragma once

#include <string>

// The system's own view of the windows and the clipboard, in standard types for the tests,
// which see the layer's names and so cannot include the system's. Windows are the system's
// handles.
namespace SystemWindows {

// The visible or hidden top-level dialog with this title; null when there is none.
void* FindDialog(const std::wstring& title);
void* ControlWindow(void* dialog, int id);
std::wstring ItemText(void* dialog, int id);
// As a program on a Windows whose ANSI code page is not 932 would read it back: the wide text
// converted with code page 932.
std::string ItemTextCp932(void* dialog, int id);
std::wstring Title(void* dialog);
// An edit's first line shown, and its first column shown, in characters.
int FirstVisibleLine(void* dialog, int id);
int HorizontalScroll(void* dialog, int id);
void ScrollToEnd(void* dialog, int id);
// Counts the whole texts the item is given from now on.
void CountWholeTexts(void* dialog, int id);
int WholeTextsCounted();
// What a user's typing would leave.
void TypeItemText(void* dialog, int id, const std::wstring& text);

// Null for a window without owner.
void* Owner(void* window);
bool IsVisible(void* window);
bool HasExtendedStyle(void* window, unsigned long style);
inline constexpr unsigned long kToolWindow = 0x00000080;
inline constexpr unsigned long kAppWindow = 0x00040000;

// The width of the window's big or small icon and its pixel at (x, y) as 0xAARRGGBB, rows from
// the top; 0 and 0 when it has none.
int IconWidth(void* window, bool big);
unsigned IconPixel(void* window, bool big, int x, int y);

// The first dialog owned by `owner` that shows, null when there is none; the count takes
// hidden ones too.
void* FindOwnedDialog(void* owner);
int CountOwnedDialogs(void* owner);
// Whether `upper` comes before `lower` in the order of the top-level windows.
bool IsAbove(void* upper, void* lower);
void BringToTop(void* window);
// A static text of the box; empty when it has none.
std::wstring MessageBoxText(void* box);
void PressOk(void* box);

// Posted as the system would on a click or a key press in the dialog's control `id`.
void PostClick(void* dialog, int id);
void PostKey(void* dialog, int id, int virtualKey);
// A letter pressed with Alt held, in the dialog's control `id`.
void PostAltKey(void* dialog, int id, wchar_t letter);
void PostClose(void* dialog);
inline constexpr int kEscape = 0x1B;
inline constexpr int kReturn = 0x0D;
inline constexpr int kTab = 0x09;
// The control of `dialog` that has the keyboard focus; 0 when none has it.
int FocusedId(void* dialog);

// The layer's window that hears of the session's end; null when there is none.
void* FindSessionWindow();
// Sent as a logoff or Restart Manager's closing of a program sends them: whether the window
// agrees to the end, and that the end comes (or was called off).
bool SendQueryEndSession(void* window);
void SendEndSession(void* window, bool ending);

// The clipboard's text as wide text, the system converting CF_TEXT with the clipboard's locale;
// empty when it holds none.
std::wstring ClipboardUnicodeText();
// Places wide text on the clipboard, as another program would.
void PlaceClipboardUnicodeText(const std::wstring& text);
std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);
// Whether `block` is a movable global memory block: a handle, not the address of its bytes.
bool IsMovableBlock(const void* block);

} // namespace SystemWindows
