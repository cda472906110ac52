#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/NativeNotifyIcon.h"
#include "platform/gui/win32/tray/TrayWindow.h"

#include <chrono>
#include <optional>
#include <string>

// An icon at the shell. The shell's refusal is not the program's: the icon is kept, and the
// layer asks again every few seconds for some minutes; the program adds it again when
// "TaskbarCreated" comes.
class NativeNotifyIconWin32 final : public NativeNotifyIcon {
public:
    NativeNotifyIconWin32(const NOTIFYICONDATA& data, Report report);
    ~NativeNotifyIconWin32() override;

    void Modify(const NOTIFYICONDATA& data) override;
    // The shell draws no menu for an icon: the right button's press is reported and the window
    // opens the menu itself.
    void SetMenu(HWND, const CMenu&) override {}

    // False while the shell still refuses and the time for asking has not run out.
    bool Retry();
    void Redraw();

private:
    using Clock = std::chrono::steady_clock;

    void Tell(TrayWindow::Change change, const NOTIFYICONDATA& data);
    // Everything the program has told of the icon, for a shell that may hold none of it.
    TrayWindow::Icon Whole() const;

    // The number the shell knows the icon by, beside the tray's window: one per window and uID
    // for the life of the process.
    const UINT m_shellId;
    bool m_bCallback = false;
    HICON m_hIcon = nullptr;
    std::wstring m_tip;
    std::optional<TrayWindow::Icon::Balloon> m_balloon;
    std::optional<Clock::time_point> m_refusedSince;
};
