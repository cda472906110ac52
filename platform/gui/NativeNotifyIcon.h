#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/NotifyIconData.h"

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class CMenu;

// One tray icon as the desktop's tray shows it. Shell_NotifyIcon keeps the icons, their
// windows and callback messages for every backend; each backend defines Create and shows the
// icon with its own tray.
class NativeNotifyIcon {
public:
    // A press or a balloon click, with the code a tray icon sends its window.
    using Report = std::function<void(UINT code)>;

    // Shown with the fields that data.uFlags names.
    static std::unique_ptr<NativeNotifyIcon> Create(const NOTIFYICONDATA& data, Report report);
    virtual ~NativeNotifyIcon() = default;
    NativeNotifyIcon(const NativeNotifyIcon&) = delete;
    NativeNotifyIcon& operator=(const NativeNotifyIcon&) = delete;

    // Changes the fields that data.uFlags names.
    virtual void Modify(const NOTIFYICONDATA& data) = 0;
    // SetNotifyIconMenu for this icon.
    virtual void SetMenu(HWND hWnd, const CMenu& popup) = 0;

protected:
    NativeNotifyIcon() = default;
};

// A text field of the record: the bytes before its zero, or all of them.
template <std::size_t N> std::string_view NotifyIconText(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

// The fields of a record that its uFlags name, each backend's icon shows only these. Texts
// point into the record.
struct NotifyIconFields {
    struct Balloon {
        std::string_view title;
        std::string_view text;
        UINT timeoutMs;
    };
    bool bCallback = false; // NIF_MESSAGE
    std::optional<HICON> icon;
    std::optional<std::string_view> tip;
    std::optional<Balloon> balloon; // NIF_INFO
};
NotifyIconFields NamedFields(const NOTIFYICONDATA& data);
