#include "platform/gui/ShellNotifyIcon.h"

#include "platform/gui/CWnd.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/win32/WideText.h"
#include "platform/gui/win32/dialog/NativeIcons.h"
#include "platform/gui/win32/tray/ShellIconId.h"
#include "platform/gui/win32/tray/TrayWindow.h"
#include "platform/thread/Messages.h"

#include <cstring>
#include <map>
#include <string_view>
#include <utility>

namespace {

using Key = std::pair<HWND, UINT>;

// The program's handles are the layer's, so the shell knows every icon by the tray window
// and a number of the layer's own.
struct NotifyIcon {
    UINT systemId = 0;
    bool reports = false;
    UINT callbackMessage = 0;
};

std::map<Key, NotifyIcon>& Icons() {
    static std::map<Key, NotifyIcon> icons;
    return icons;
}

template <std::size_t N> std::wstring Field(const char (&field)[N]) {
    return WideText::FromCp932({field, strnlen(field, N)});
}

// The presses and balloon clicks the header promises; the shell also reports every move.
bool IsReported(UINT code) {
    return code == WM_LBUTTONDOWN || code == WM_LBUTTONDBLCLK || code == WM_RBUTTONDOWN ||
           code == WM_MBUTTONDOWN || code == NIN_BALLOONUSERCLICK;
}

void Report(UINT systemId, UINT code) {
    for (const auto& [key, entry] : Icons()) {
        if (entry.systemId == systemId && entry.reports && IsReported(code))
            PostMessage(key.first, entry.callbackMessage, key.second, static_cast<LPARAM>(code));
    }
}

void ListenToTheShell() {
    static const bool listening = [] {
        TrayWindow::SetHandlers({
            .iconEvent = [](std::uint32_t id, std::uint32_t code) { Report(id, code); },
            .taskbarCreated =
                [] { CWnd::SendToAllWindows(RegisterWindowMessage("TaskbarCreated")); },
        });
        return true;
    }();
    (void)listening;
}

// The shell's answer is not the layer's: without a taskbar the icon is kept all the same, and
// the program adds it again when "TaskbarCreated" comes.
void Tell(TrayWindow::Change change, const NotifyIcon& entry, const NOTIFYICONDATA& data) {
    TrayWindow::Icon icon{.id = entry.systemId, .bCallback = entry.reports};
    std::wstring tip;
    if (data.uFlags & NIF_ICON)
        icon.hIcon = NativeIcons::Small(data.hIcon);
    if (data.uFlags & NIF_TIP) {
        tip = Field(data.szTip);
        icon.tip = &tip;
    }
    TrayWindow::Icon::Balloon balloon{Field(data.szInfoTitle), Field(data.szInfo), data.uTimeout};
    if (data.uFlags & NIF_INFO)
        icon.balloon = &balloon;
    TrayWindow::Notify(change, icon);
}

void Remember(NotifyIcon& entry, const NOTIFYICONDATA& data) {
    if (data.uFlags & NIF_MESSAGE) {
        entry.reports = true;
        entry.callbackMessage = data.uCallbackMessage;
    }
}

BOOL Add(const NOTIFYICONDATA& data) {
    static UINT lastSystemId = 0;
    const Key key{data.hWnd, data.uID};
    if (Icons().contains(key))
        return FALSE;
    ListenToTheShell();
    NotifyIcon& entry = Icons()[key];
    entry.systemId = ++lastSystemId;
    Remember(entry, data);
    Tell(TrayWindow::Change::Add, entry, data);
    return TRUE;
}

BOOL Modify(const NOTIFYICONDATA& data) {
    auto found = Icons().find({data.hWnd, data.uID});
    if (found == Icons().end())
        return FALSE;
    Remember(found->second, data);
    Tell(TrayWindow::Change::Modify, found->second, data);
    return TRUE;
}

BOOL Delete(const NOTIFYICONDATA& data) {
    auto found = Icons().find({data.hWnd, data.uID});
    if (found == Icons().end())
        return FALSE;
    TrayWindow::Notify(TrayWindow::Change::Delete, {.id = found->second.systemId});
    Icons().erase(found);
    return TRUE;
}

} // namespace

BOOL Shell_NotifyIcon(DWORD dwMessage, NOTIFYICONDATA* lpData) {
    if (!lpData)
        return FALSE;
    switch (dwMessage) {
    case NIM_ADD:
        return Add(*lpData);
    case NIM_MODIFY:
        return Modify(*lpData);
    case NIM_DELETE:
        return Delete(*lpData);
    default:
        return FALSE;
    }
}

// The shell draws no menu for an icon: the right button's press is reported and the window
// opens the menu itself.
BOOL SetNotifyIconMenu(HWND hWnd, UINT uID, const CMenu& /*popup*/) {
    return Icons().contains({hWnd, uID}) ? TRUE : FALSE;
}

UINT ShellIconId(HWND hWnd, UINT uID) {
    auto found = Icons().find({hWnd, uID});
    return found == Icons().end() ? 0 : found->second.systemId;
}
