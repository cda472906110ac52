#include "platform/gui/DialogWindow.h"

#include "platform/gui/Resources.h"
#include "platform/gui/WindowStyles.h"
#include "platform/gui/linux/dialog/ControlText.h"
#include "platform/gui/linux/dialog/DialogBuilder.h"
#include "platform/gui/linux/dialog/IconLoader.h"
#include "platform/gui/linux/dialog/WindowGeometry.h"
#include "platform/gui/linux/x11/SkipTaskbar.h"
#include "platform/gui/linux/x11/X11Connection.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// WORKAROUND: once Qt has minimised a window it leaves the initial state "iconic" in the
// window's WM_HINTS, so that the window manager maps it minimised each time it is shown again
// after a hide. The hint is set back to normal before such a show.
void ClearIconicInitialState(const QWidget& window) {
    xcb_connection_t* connection = X11Connection::Get();
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    if (!connection || !id)
        return;
    constexpr uint32_t kStateHint = 1u << 1;
    constexpr uint32_t kNormalState = 1;
    std::array<uint32_t, 9> hints{}; // flags, input, initial state, ...
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0,
                         static_cast<uint32_t>(hints.size())),
        nullptr);
    const int length = reply && reply->format == 32 ? xcb_get_property_value_length(reply) : 0;
    const std::size_t count = std::min(hints.size(), static_cast<std::size_t>(length) / 4);
    if (count >= 3) {
        std::memcpy(hints.data(), xcb_get_property_value(reply), count * 4);
        if ((hints[0] & kStateHint) && hints[2] != kNormalState) {
            hints[2] = kNormalState;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS,
                                XCB_ATOM_WM_HINTS, 32, static_cast<uint32_t>(count), hints.data());
        }
    }
    std::free(reply);
}

// WORKAROUND: Qt hands Qt::WA_ShowWithoutActivating to the native window only as it creates
// it, so a window made before is told by the window's own property, which Qt reads at each show.
void ShowWithoutActivating(QWidget& window, bool withoutActivating) {
    window.setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
    if (QWindow* handle = window.windowHandle())
        handle->setProperty("_q_showWithoutActivating", withoutActivating);
}

} // namespace

std::unique_ptr<DialogWindow> DialogWindow::Create(UINT templateId, bool owned,
                                                   DialogEvents events) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    if (!dialogTemplate)
        return nullptr;
    std::unique_ptr<DialogWidget> widget = BuildDialog(*dialogTemplate, std::move(events));
    if (owned || (dialogTemplate->exStyle & WS_EX_TOOLWINDOW))
        MarkSkipTaskbar(*widget);
    return std::unique_ptr<DialogWindow>(new DialogWindow(std::move(widget)));
}

DialogWindow::DialogWindow(std::unique_ptr<DialogWidget> widget) : m_widget(std::move(widget)) {}

DialogWindow::~DialogWindow() = default;

bool DialogWindow::HasControl(int id) const {
    return m_widget->Control(id) != nullptr;
}

BOOL DialogWindow::SetDlgItemText(int id, std::string_view cp932) {
    QWidget* control = m_widget->Control(id);
    if (!control)
        return FALSE;
    try {
        ControlText::Set(*control, cp932);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

std::string DialogWindow::GetDlgItemText(int id) const {
    const QWidget* control = m_widget->Control(id);
    return control ? ControlText::Get(*control) : std::string();
}

BOOL DialogWindow::CheckDlgButton(int id, UINT check) {
    auto* button = qobject_cast<QAbstractButton*>(m_widget->Control(id));
    if (!button || !button->isCheckable())
        return FALSE;
    button->setChecked(check == BST_CHECKED);
    return TRUE;
}

UINT DialogWindow::IsDlgButtonChecked(int id) const {
    auto* button = qobject_cast<const QAbstractButton*>(m_widget->Control(id));
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void DialogWindow::SetWindowText(std::string_view cp932) {
    try {
        ControlText::Set(*m_widget, cp932);
    } catch (const std::bad_alloc&) {
    }
}

std::string DialogWindow::GetWindowText() const {
    return ControlText::Get(*m_widget);
}

void DialogWindow::SetIcon(HICON icon) {
    m_widget->setWindowIcon(ToQIcon(icon));
}

RECT DialogWindow::GetWindowRect() const {
    const QRect frame = m_widget->frameGeometry();
    return RECT{frame.left(), frame.top(), frame.left() + frame.width(),
                frame.top() + frame.height()};
}

void DialogWindow::SetWindowPos(int x, int y, int cx, int cy, UINT flags) {
    QWidget& window = *m_widget;
    if (!(flags & SWP_NOMOVE))
        window.move(x, y);
    if (!(flags & SWP_NOSIZE)) {
        const QSize frameExtra = window.frameGeometry().size() - window.size();
        window.resize(cx - frameExtra.width(), cy - frameExtra.height());
    }
    WindowGeometry::KeepOffScreenUnmapped(window);
    if (flags & SWP_SHOWWINDOW) {
        ShowWithoutActivating(window, (flags & SWP_NOACTIVATE) != 0);
        window.show();
    } else if (flags & SWP_HIDEWINDOW) {
        window.hide();
    }
}

void DialogWindow::CenterWindow() {
    WindowGeometry::CenterWindow(*m_widget);
}

// Showing also brings a window back from the taskbar: the program minimises it only while the
// desktop has no tray host, and shows it where it would have shown a hidden one.
void DialogWindow::ShowWindow(int showCommand) {
    QWidget& window = *m_widget;
    switch (showCommand) {
    case SW_HIDE:
        window.hide();
        return;
    case SW_MINIMIZE:
        window.showMinimized();
        return;
    default:
        if (!window.isVisible())
            ClearIconicInitialState(window);
        ShowWithoutActivating(window, showCommand == SW_SHOWNOACTIVATE);
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
    }
}

bool DialogWindow::IsWindowVisible() const {
    return m_widget->isVisible();
}

bool DialogWindow::IsIconic() const {
    return m_widget->isMinimized();
}

void DialogWindow::SetForegroundWindow() {
    m_widget->raise();
    m_widget->activateWindow();
}

int DialogWindow::RunModalLoop() {
    if (m_ended)
        return m_result;
    if (!m_widget->isVisible())
        m_widget->show();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    return m_result;
}

void DialogWindow::EndModalLoop(int result) {
    m_result = result;
    m_ended = true;
    if (m_loop)
        m_loop->exit();
}
