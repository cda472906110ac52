#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/NotifyIconData.h"

class NativeNotifyIcon;

// The tray icons that Shell_NotifyIcon keeps by window and uID, each with its backend's icon
// and the message its presses are posted with. User-interface thread only.
namespace NotifyIcons {

// FALSE when the icon exists already.
BOOL Add(const NOTIFYICONDATA& data);
// FALSE when the icon does not exist.
BOOL Modify(const NOTIFYICONDATA& data);
BOOL Delete(const NOTIFYICONDATA& data);
// Null when there is no such icon.
NativeNotifyIcon* Find(HWND hWnd, UINT uID);

} // namespace NotifyIcons
