/*
 * Keeps one map from window and uID to a backend icon and its message settings, which every call
 * here goes through. Add and Modify take the callback message from the record. A press comes back
 * through Report, which finds the entry by its key and posts to the window.
 */
#include "platform/gui/NotifyIcons.h"

#include "platform/gui/NativeNotifyIcon.h"
#include "platform/thread/Messages.h"

#include <map>
#include <memory>
#include <new>
#include <utility>

namespace {

using Key = std::pair<HWND, UINT>;

struct NotifyIcon {
    std::unique_ptr<NativeNotifyIcon> native;
    bool reports = false;
    UINT callbackMessage = 0;
};

// Never destroyed: Qt's icons must not end among the static destructors, after Qt itself.
std::map<Key, NotifyIcon>& Icons() {
    static auto* icons = new std::map<Key, NotifyIcon>;
    return *icons;
}

NotifyIcon* EntryOf(const Key& key) {
    auto found = Icons().find(key);
    return found == Icons().end() ? nullptr : &found->second;
}

void Report(const Key& key, UINT code) {
    // Looked up at each press, as the callback holds only the key: once the entry is erased,
    // nothing is posted.
    const NotifyIcon* entry = EntryOf(key);
    if (entry && entry->reports)
        PostMessage(key.first, entry->callbackMessage, key.second, static_cast<LPARAM>(code));
}

// Without NIF_MESSAGE the earlier message stays, so a Modify of the tip alone keeps presses
// reported.
void Remember(NotifyIcon& entry, const NOTIFYICONDATA& data) {
    if (NamedFields(data).bCallback) {
        entry.reports = true;
        entry.callbackMessage = data.uCallbackMessage;
    }
}

} // namespace

BOOL NotifyIcons::Add(const NOTIFYICONDATA& data) {
    const Key key{data.hWnd, data.uID};
    if (EntryOf(key))
        return FALSE;
    // Made before it is kept: an icon that could not be kept is gone again at once.
    auto native = NativeNotifyIcon::Create(data, [key](UINT code) { Report(key, code); });
    NotifyIcon& entry = Icons()[key];
    entry.native = std::move(native);
    Remember(entry, data);
    return TRUE;
}

BOOL NotifyIcons::Modify(const NOTIFYICONDATA& data) {
    NotifyIcon* entry = EntryOf({data.hWnd, data.uID});
    if (!entry)
        return FALSE;
    Remember(*entry, data);
    entry->native->Modify(data);
    return TRUE;
}

BOOL NotifyIcons::Delete(const NOTIFYICONDATA& data) {
    // Erasing the entry also destroys the native icon it owns.
    return Icons().erase({data.hWnd, data.uID}) ? TRUE : FALSE;
}

NativeNotifyIcon* NotifyIcons::Find(HWND hWnd, UINT uID) {
    NotifyIcon* entry = EntryOf({hWnd, uID});
    return entry ? entry->native.get() : nullptr;
}
