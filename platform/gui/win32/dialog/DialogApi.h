#pragma once

#include "platform/gui/DialogEvents.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The system's dialog windows, in standard types for the layer's dialog window. A window is the
// system's handle; texts are wide.
namespace DialogApi {

struct Rect {
    int left, top, right, bottom;
};

// A modeless dialog from an in-memory template, hidden, reporting to `events` (which must
// outlive it); null when the system cannot make it. An owned one has the process's hidden
// owner window, and so no taskbar button.
void* Create(const std::vector<std::uint16_t>& dialogTemplate, bool owned,
             const DialogEvents* events);
void Destroy(void* window);

bool HasItem(void* window, int id);
bool SetItemText(void* window, int id, const std::wstring& text);
std::wstring ItemText(void* window, int id);
// A multi-line edit the user cannot change.
bool IsReadOnlyMultiLineEdit(void* window, int id);
// Takes the edit's text from `keep` to its end off and puts `inFront` before it, with no undo,
// and shows it as a new text: from its top, unchanged by the user.
void EditItemText(void* window, int id, std::size_t keep, const std::wstring& inFront);
// False unless the item is a check box.
bool CheckButton(void* window, int id, bool checked);
bool IsButtonChecked(void* window, int id);

void SetText(void* window, const std::wstring& text);
std::wstring Text(void* window);
void SetIcons(void* window, void* big, void* small);

Rect WindowRect(void* window);
// The z-order is left alone.
void SetPos(void* window, int x, int y, int cx, int cy, unsigned flags);
// In the primary screen's work area, kept inside it.
void Center(void* window);
// A show brings a minimised window back too.
void Show(void* window, int command);
bool IsVisible(void* window);
bool IsIconic(void* window);
void SetForeground(void* window);

// Takes and dispatches the thread's messages until `done` says so; keyboard messages of a
// dialog go through its navigation (Tab, Enter, Esc) first. A quit message ends it too and
// is left for the loop outside.
void RunLoop(const std::function<bool()>& done);

// The process's hidden window that owns windows without taskbar buttons. It belongs to the
// thread that asks first, whose loop then takes its messages: every caller is on the window
// thread.
void* HiddenOwner();

// An icon from 32-bit pixels (0xAARRGGBB, rows from the top); null when the system cannot
// make it. The size the system wants for a big (or small) icon.
void* CreateIcon(int width, int height, const std::vector<std::uint32_t>& pixels);
int IconSize(bool big);
// The image of `size` pixels of the executable's own icon group `id`, scaled down from a
// larger one where the group has none of that size; null without such a group (or without
// common controls 6, which the executable's manifest asks for).
void* IconFromGroup(unsigned int id, int size);

} // namespace DialogApi
