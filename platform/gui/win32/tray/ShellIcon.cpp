#include "platform/gui/NativeNotifyIcon.h"

#include "platform/gui/CWnd.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/win32/WideText.h"
#include "platform/gui/win32/dialog/NativeIcons.h"
#include "platform/gui/win32/tray/ShellIconId.h"
#include "platform/gui/win32/tray/TrayWindow.h"
#include "platform/thread/Messages.h"

#include <map>
#include <string>
#include <utility>

namespace {

// The program's handles are the layer's, so the shell knows every icon by the tray window and
// a number of the layer's own; each number's reports go to its icon's Report.
std::map<UINT, NativeNotifyIcon::Report>& Reports() {
    static auto* reports = new std::map<UINT, NativeNotifyIcon::Report>;
    return *reports;
}

// The presses and balloon clicks the header promises; the shell also reports every move.
bool IsReported(UINT code) {
    return code == WM_LBUTTONDOWN || code == WM_LBUTTONDBLCLK || code == WM_RBUTTONDOWN ||
           code == WM_MBUTTONDOWN || code == NIN_BALLOONUSERCLICK;
}

void ReportToIcon(UINT shellId, UINT code) {
    auto found = Reports().find(shellId);
    if (found != Reports().end() && IsReported(code))
        found->second(code);
}

void ListenToTheShell() {
    static const bool listening = [] {
        TrayWindow::SetHandlers({
            .iconEvent = [](std::uint32_t id, std::uint32_t code) { ReportToIcon(id, code); },
            .taskbarCreated =
                [] { CWnd::SendToAllWindows(RegisterWindowMessage("TaskbarCreated")); },
        });
        return true;
    }();
    (void)listening;
}

// An icon at the shell. The shell's answer is not the layer's: without a taskbar the icon is
// kept all the same, and the program adds it again when "TaskbarCreated" comes.
class ShellIcon final : public NativeNotifyIcon {
public:
    ShellIcon(const NOTIFYICONDATA& data, Report report) : m_shellId(++s_lastShellId) {
        ListenToTheShell();
        Reports()[m_shellId] = std::move(report);
        Tell(TrayWindow::Change::Add, data);
    }
    ~ShellIcon() override {
        TrayWindow::Notify(TrayWindow::Change::Delete, {.id = m_shellId});
        Reports().erase(m_shellId);
    }

    void Modify(const NOTIFYICONDATA& data) override { Tell(TrayWindow::Change::Modify, data); }
    // The shell draws no menu for an icon: the right button's press is reported and the window
    // opens the menu itself.
    void SetMenu(HWND, const CMenu&) override {}

    UINT ShellId() const { return m_shellId; }

private:
    void Tell(TrayWindow::Change change, const NOTIFYICONDATA& data) {
        m_bCallback = m_bCallback || (data.uFlags & NIF_MESSAGE);
        TrayWindow::Icon icon{.id = m_shellId, .bCallback = m_bCallback};
        std::wstring tip;
        if (data.uFlags & NIF_ICON)
            icon.hIcon = NativeIcons::Small(data.hIcon);
        if (data.uFlags & NIF_TIP) {
            tip = WideText::FromCp932(NotifyIconText(data.szTip));
            icon.tip = &tip;
        }
        TrayWindow::Icon::Balloon balloon{WideText::FromCp932(NotifyIconText(data.szInfoTitle)),
                                          WideText::FromCp932(NotifyIconText(data.szInfo)),
                                          data.uTimeout};
        if (data.uFlags & NIF_INFO)
            icon.balloon = &balloon;
        TrayWindow::Notify(change, icon);
    }

    static inline UINT s_lastShellId = 0;
    const UINT m_shellId;
    bool m_bCallback = false;
};

} // namespace

std::unique_ptr<NativeNotifyIcon> NativeNotifyIcon::Create(const NOTIFYICONDATA& data,
                                                           Report report) {
    return std::make_unique<ShellIcon>(data, std::move(report));
}

UINT ShellIconId(HWND hWnd, UINT uID) {
    const auto* icon = static_cast<const ShellIcon*>(FindNativeNotifyIcon(hWnd, uID));
    return icon ? icon->ShellId() : 0;
}
