#include "platform/gui/win32/tray/NativeNotifyIcon.h"

#include "platform/gui/CWnd.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/win32/WideText.h"
#include "platform/gui/win32/dialog/NativeIcons.h"
#include "platform/thread/Messages.h"

#include <chrono>
#include <map>
#include <utility>

namespace {

// How long the shell is asked again after it refused an icon: Explorer may take minutes to
// start at logon, and tells nobody when it is ready unless it restarts.
constexpr auto kRetryFor = std::chrono::minutes(5);

// The program's handles are the layer's, so the shell knows every icon by the tray window and
// a number of the layer's own; each number's reports go to its icon's Report.
std::map<UINT, NativeNotifyIcon::Report>& Reports() {
    static auto* reports = new std::map<UINT, NativeNotifyIcon::Report>;
    return *reports;
}

std::map<UINT, NativeNotifyIconWin32*>& Icons() {
    static auto* icons = new std::map<UINT, NativeNotifyIconWin32*>;
    return *icons;
}

// One number per window and uID for the life of the process, so that an icon deleted and
// added again (at "TaskbarCreated") is the same icon to the shell, which keeps the user's
// choice of showing it on the taskbar by that identity.
UINT ShellIdFor(HWND hWnd, UINT uID) {
    static auto* ids = new std::map<std::pair<HWND, UINT>, UINT>;
    auto [entry, added] = ids->try_emplace({hWnd, uID}, static_cast<UINT>(ids->size() + 1));
    return entry->second;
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

void RetryRefused();
void RedrawAtNewSize();

void ListenToTheShell() {
    static const bool listening = [] {
        TrayWindow::SetHandlers({
            .iconEvent = [](std::uint32_t id, std::uint32_t code) { ReportToIcon(id, code); },
            .taskbarCreated =
                [] { CWnd::SendToAllWindows(RegisterWindowMessage("TaskbarCreated")); },
            .retry = RetryRefused,
            .iconSizeMayChange = RedrawAtNewSize,
        });
        return true;
    }();
    (void)listening;
}

void RetryRefused() {
    bool done = true;
    for (auto& [id, icon] : Icons())
        done = icon->Retry() && done;
    if (done)
        TrayWindow::SetRetrying(false);
}

// Settings change for many other reasons: only a new size needs new images.
void RedrawAtNewSize() {
    static int drawnAt = 0;
    const int size = TrayWindow::IconSize();
    if (size == std::exchange(drawnAt, size))
        return;
    for (auto& [id, icon] : Icons())
        icon->Redraw();
}

} // namespace

NativeNotifyIconWin32::NativeNotifyIconWin32(const NOTIFYICONDATA& data, Report report)
    : m_shellId(ShellIdFor(data.hWnd, data.uID)) {
    ListenToTheShell();
    Reports()[m_shellId] = std::move(report);
    Icons()[m_shellId] = this;
    Tell(TrayWindow::Change::Add, data);
}

NativeNotifyIconWin32::~NativeNotifyIconWin32() {
    TrayWindow::Notify(TrayWindow::Change::Delete, {.id = m_shellId});
    Reports().erase(m_shellId);
    Icons().erase(m_shellId);
}

void NativeNotifyIconWin32::Modify(const NOTIFYICONDATA& data) {
    Tell(TrayWindow::Change::Modify, data);
}

bool NativeNotifyIconWin32::Retry() {
    if (!m_refusedSince)
        return true;
    const TrayWindow::Icon icon = Whole();
    if (TrayWindow::Notify(TrayWindow::Change::Modify, icon) ||
        TrayWindow::Notify(TrayWindow::Change::Add, icon) ||
        Clock::now() - *m_refusedSince > kRetryFor)
        m_refusedSince.reset();
    return !m_refusedSince;
}

void NativeNotifyIconWin32::Redraw() {
    TrayWindow::Icon icon{.id = m_shellId, .bCallback = m_bCallback};
    icon.hIcon = NativeIcons::OfSize(m_hIcon, TrayWindow::IconSize());
    TrayWindow::Notify(TrayWindow::Change::Modify, icon);
}

void NativeNotifyIconWin32::Tell(TrayWindow::Change change, const NOTIFYICONDATA& data) {
    const NotifyIconFields fields = NamedFields(data);
    m_bCallback = m_bCallback || fields.bCallback;
    TrayWindow::Icon icon{.id = m_shellId, .bCallback = m_bCallback};
    if (fields.icon) {
        m_hIcon = *fields.icon;
        icon.hIcon = NativeIcons::OfSize(m_hIcon, TrayWindow::IconSize());
    }
    if (fields.tip) {
        m_tip = WideText::FromCp932(*fields.tip);
        icon.tip = &m_tip;
    }
    if (fields.balloon) {
        m_balloon = {WideText::FromCp932(fields.balloon->title),
                     WideText::FromCp932(fields.balloon->text), fields.balloon->timeoutMs};
        icon.balloon = &*m_balloon;
    }
    if (TrayWindow::Notify(change, icon) || m_refusedSince)
        return;
    m_refusedSince = Clock::now();
    TrayWindow::SetRetrying(true);
}

TrayWindow::Icon NativeNotifyIconWin32::Whole() const {
    TrayWindow::Icon icon{.id = m_shellId, .bCallback = m_bCallback, .tip = &m_tip};
    icon.hIcon = NativeIcons::OfSize(m_hIcon, TrayWindow::IconSize());
    if (m_balloon)
        icon.balloon = &*m_balloon;
    return icon;
}

std::unique_ptr<NativeNotifyIcon> NativeNotifyIcon::Create(const NOTIFYICONDATA& data,
                                                           Report report) {
    return std::make_unique<NativeNotifyIconWin32>(data, std::move(report));
}
