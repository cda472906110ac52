#include "platform/gui/ShellNotifyIcon.h"

#include "platform/gui/CMenu.h"
#include "platform/gui/TrayIcon.h"
#include "platform/thread/Messages.h"

#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Key = std::pair<HWND, UINT>;

struct NotifyIcon {
    std::unique_ptr<TrayIcon> icon;
    bool reports = false;
    UINT callbackMessage = 0;
};

// Never destroyed: Qt's icons must not end among the static destructors, after Qt itself.
std::map<Key, NotifyIcon>& Icons() {
    static auto* icons = new std::map<Key, NotifyIcon>;
    return *icons;
}

template <std::size_t N> std::string_view Field(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

void Report(const Key& key, UINT code) {
    auto found = Icons().find(key);
    if (found != Icons().end() && found->second.reports)
        PostMessage(key.first, found->second.callbackMessage, key.second,
                    static_cast<LPARAM>(code));
}

void Apply(NotifyIcon& entry, const NOTIFYICONDATA& data) {
    if (data.uFlags & NIF_MESSAGE) {
        entry.reports = true;
        entry.callbackMessage = data.uCallbackMessage;
    }
    if (data.uFlags & NIF_ICON)
        entry.icon->SetIcon(data.hIcon);
    if (data.uFlags & NIF_TIP)
        entry.icon->SetToolTip(Field(data.szTip));
    if (data.uFlags & NIF_INFO)
        entry.icon->ShowBalloon(Field(data.szInfoTitle), Field(data.szInfo), data.uTimeout);
}

BOOL Add(const NOTIFYICONDATA& data) {
    const Key key{data.hWnd, data.uID};
    if (Icons().contains(key))
        return FALSE;
    NotifyIcon& entry = Icons()[key];
    entry.icon = std::make_unique<TrayIcon>((data.uFlags & NIF_ICON) ? data.hIcon : nullptr,
                                            [key](UINT code) { Report(key, code); });
    Apply(entry, data);
    return TRUE;
}

BOOL Modify(const NOTIFYICONDATA& data) {
    auto found = Icons().find({data.hWnd, data.uID});
    if (found == Icons().end())
        return FALSE;
    Apply(found->second, data);
    return TRUE;
}

BOOL Delete(const NOTIFYICONDATA& data) {
    return Icons().erase({data.hWnd, data.uID}) ? TRUE : FALSE;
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

BOOL SetNotifyIconMenu(HWND hWnd, UINT uID, const CMenu& popup) {
    TrayIcon* icon = FindNotifyIcon(hWnd, uID);
    if (!icon)
        return FALSE;
    std::vector<TrayIcon::HostMenuItem> items;
    for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
        CString text;
        popup.GetMenuString(i, text);
        items.push_back({popup.GetMenuItemID(i), text.GetString()});
    }
    icon->SetHostMenu(items, [hWnd](UINT id) { PostMessage(hWnd, WM_COMMAND, id, 0); });
    return TRUE;
}

TrayIcon* FindNotifyIcon(HWND hWnd, UINT uID) {
    auto found = Icons().find({hWnd, uID});
    return found == Icons().end() ? nullptr : found->second.icon.get();
}
