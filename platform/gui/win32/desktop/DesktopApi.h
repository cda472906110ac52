#pragma once

#include <cstddef>

// The system's screen, caption animation, global memory and clipboard, in standard types for
// the layer's units that offer them under their own names. Memory blocks are the system's
// handles.
namespace DesktopApi {

// The primary screen's width or height in pixels.
int ScreenSize(bool width);
void CursorPos(int& x, int& y);
bool AnimateCaption(const int from[4], const int to[4]);

void* GlobalAlloc(unsigned flags, std::size_t bytes); // zeroed
void* GlobalLock(void* block);
bool GlobalUnlock(void* block);
void* GlobalFree(void* block);

// The clipboard is opened for the process's hidden owner window: without an owner the
// system would refuse the data.
bool OpenClipboard();
bool EmptyClipboard();
// CP932 text: the clipboard is told its locale is Japanese, so that the system's own
// conversion to wide text uses code page 932 whatever the ANSI code page. Takes the block
// over on success.
bool SetClipboardText(void* block);
bool CloseClipboard();

} // namespace DesktopApi
