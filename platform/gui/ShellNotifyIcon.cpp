#include "platform/gui/ShellNotifyIcon.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MemoryFault.h"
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

NotifyIcon* Find(const Key& key) {
    auto found = Icons().find(key);
    return found == Icons().end() ? nullptr : &found->second;
}

void Report(const Key& key, UINT code) {
    const NotifyIcon* entry = Find(key);
    if (entry && entry->reports)
        PostMessage(key.first, entry->callbackMessage, key.second, static_cast<LPARAM>(code));
}

void Remember(NotifyIcon& entry, const NOTIFYICONDATA& data) {
    if (data.uFlags & NIF_MESSAGE) {
        entry.reports = true;
        entry.callbackMessage = data.uCallbackMessage;
    }
}

BOOL Add(const NOTIFYICONDATA& data) {
    const Key key{data.hWnd, data.uID};
    if (Find(key))
        return FALSE;
    // Made before it is kept: an icon that could not be kept is gone again at once.
    MemoryFault::Allocating();
    auto native = NativeNotifyIcon::Create(data, [key](UINT code) { Report(key, code); });
    NotifyIcon& entry = Icons()[key];
    entry.native = std::move(native);
    Remember(entry, data);
    return TRUE;
}

BOOL Modify(const NOTIFYICONDATA& data) {
    NotifyIcon* entry = Find({data.hWnd, data.uID});
    if (!entry)
        return FALSE;
    Remember(*entry, data);
    entry->native->Modify(data);
    return TRUE;
}

BOOL Delete(const NOTIFYICONDATA& data) {
    return Icons().erase({data.hWnd, data.uID}) ? TRUE : FALSE;
}

} // namespace

// Memory that runs out fails the call, as the shell's would: these run from the desktop's
// events (a tray host that appears, "TaskbarCreated"), where nothing else would catch it.
BOOL Shell_NotifyIcon(DWORD dwMessage, NOTIFYICONDATA* lpData) {
    if (!lpData)
        return FALSE;
    try {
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
    } catch (const CMemoryException&) {
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

BOOL SetNotifyIconMenu(HWND hWnd, UINT uID, const CMenu& popup) {
    NativeNotifyIcon* native = NativeNotifyIconOf(hWnd, uID);
    if (!native)
        return FALSE;
    try {
        MemoryFault::Allocating();
        native->SetMenu(hWnd, popup);
    } catch (const CMemoryException&) {
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

NativeNotifyIcon* NativeNotifyIconOf(HWND hWnd, UINT uID) {
    NotifyIcon* entry = Find({hWnd, uID});
    return entry ? entry->native.get() : nullptr;
}
