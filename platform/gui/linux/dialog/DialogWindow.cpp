/*
 * Answers Win32-style dialog calls on top of a Qt dialog that runs its own modal loop. BuildDialog
 * registers the controls by id, and the text and check calls then find them through that map. Esc
 * and close requests go out through the callbacks, and RunModalLoop keeps going until EndModalLoop
 * stores a result and stops it. Moving, centring and showing share two flags, one for a window
 * hidden by the program and one for a window centred before its frame existed, so the order of
 * these calls matters.
 */
#include "platform/gui/linux/dialog/DialogWindow.h"

#include "platform/gui/WinUser.h"
#include "platform/gui/WindowStyles.h"
#include "platform/gui/linux/dialog/DialogBuilder.h"
#include "platform/gui/linux/dialog/ControlText.h"
#include "platform/gui/linux/dialog/QtIcon.h"
#include "platform/gui/linux/x11/WindowHints.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Sharing a single pixel with one screen is enough; the whole screen counts, panels included.
bool OnAnyScreen(const QRect& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* screen) { return screen->geometry().intersects(frame); });
}

} // namespace

DialogWindowQt::DialogWindowQt(Qt::WindowFlags flags, DialogEvents events)
    : QDialog(nullptr, flags), m_events(std::move(events)) {}

void DialogWindowQt::AddControl(int id, QWidget& control) {
    if (id != -1)
        m_controls[id] = &control;
}

QWidget* DialogWindowQt::Control(int id) const {
    auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

void DialogWindowQt::ReportCommand(int id) {
    if (m_events.command)
        m_events.command(id);
}

// Esc.
void DialogWindowQt::reject() {
    // QDialog::reject is not called, so Esc by itself does not hide the window.
    ReportCommand(IDCANCEL);
}

void DialogWindowQt::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (m_events.close)
        m_events.close();
}

bool DialogWindowQt::HasControl(int id) const {
    return Control(id) != nullptr;
}

BOOL DialogWindowQt::SetDlgItemText(int id, std::string_view cp932) {
    QWidget* control = Control(id);
    if (!control)
        return FALSE;
    try {
        ControlText::Set(*control, cp932);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

std::string DialogWindowQt::GetDlgItemText(int id) const {
    const QWidget* control = Control(id);
    return control ? ControlText::Get(*control) : std::string();
}

BOOL DialogWindowQt::CheckDlgButton(int id, UINT check) {
    // An unknown id gives null, which the cast passes on, so it fails the same way as a control
    // that is no button.
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    if (!button || !button->isCheckable())
        return FALSE;
    // As on Windows, a check set by the program reports no command.
    const QSignalBlocker quiet(button);
    button->setChecked(check == BST_CHECKED);
    return TRUE;
}

UINT DialogWindowQt::IsDlgButtonChecked(int id) const {
    auto* button = qobject_cast<const QAbstractButton*>(Control(id));
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void DialogWindowQt::SetWindowText(std::string_view cp932) {
    try {
        ControlText::Set(*this, cp932);
    } catch (const std::bad_alloc&) {
    }
}

std::string DialogWindowQt::GetWindowText() const {
    return ControlText::Get(*this);
}

void DialogWindowQt::SetIcon(HICON icon) {
    setWindowIcon(ToQIcon(icon));
}

RECT DialogWindowQt::GetWindowRect() const {
    const QRect frame = frameGeometry();
    // RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
    // itself: left 10 and width 100 give 110, not 109.
    return RECT{frame.left(), frame.top(), frame.left() + frame.width(),
                frame.top() + frame.height()};
}

void DialogWindowQt::SetWindowPos(int x, int y, int cx, int cy, UINT flags) {
    if (!(flags & SWP_NOMOVE)) {
        move(x, y);
        // A position set by the program cancels the centring that ShowWindow would otherwise
        // repeat.
        m_bCentredWithoutFrame = false;
    }
    if (!(flags & SWP_NOSIZE)) {
        // cx and cy include the frame but resize takes the client size: with a 410 by 330 frame
        // around a 400 by 300 client, 500 by 400 is passed on as 490 by 370.
        const QSize frameExtra = frameGeometry().size() - size();
        resize(cx - frameExtra.width(), cy - frameExtra.height());
    }
    KeepOffScreenUnmapped();
    if (flags & SWP_SHOWWINDOW) {
        ShowWithoutActivating((flags & SWP_NOACTIVATE) != 0);
        show();
    } else if (flags & SWP_HIDEWINDOW) {
        // Keeps RunModalLoop from showing the window when it starts.
        m_bHiddenOnPurpose = true;
        hide();
    }
}

void DialogWindowQt::CenterWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = frameGeometry().size();
    const int x = area.left() + (area.width() - frame.width()) / 2;
    const int y = area.top() + (area.height() - frame.height()) / 2;
    // A frame larger than the area would start outside it: 1000 wide in an area of 800 from 0
    // gives -100, raised to 0, so the top left corner stays in view.
    move(std::max(x, area.left()), std::max(y, area.top()));
    // With no native window yet the size lacks the frame, so ShowWindow centres again after its
    // first show; by then the handle exists and the flag stays clear.
    m_bCentredWithoutFrame = !windowHandle();
    KeepOffScreenUnmapped();
}

// Showing also brings a window back from the taskbar: the program minimises it only while the
// desktop has no tray host, and shows it where it would have shown a hidden one.
void DialogWindowQt::ShowWindow(int showCommand) {
    switch (showCommand) {
    case SW_HIDE:
        m_bHiddenOnPurpose = true;
        hide();
        return;
    case SW_MINIMIZE:
        showMinimized();
        return;
    default:
        if (!isVisible())
            ClearIconicInitialState(*this);
        ShowWithoutActivating(showCommand == SW_SHOWNOACTIVATE);
        // Drops the minimised state alone, so a maximised window comes back maximised.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        // A window that starts hidden gets its frame only now.
        if (std::exchange(m_bCentredWithoutFrame, false))
            CenterWindow();
    }
}

bool DialogWindowQt::IsWindowVisible() const {
    return isVisible();
}

bool DialogWindowQt::IsIconic() const {
    return isMinimized();
}

void DialogWindowQt::SetForegroundWindow() {
    raise();
    activateWindow();
}

int DialogWindowQt::RunModalLoop() {
    // EndModalLoop may have run before the loop began; its result is then returned without showing
    // the window.
    if (m_ended)
        return m_result;
    if (!isVisible() && !m_bHiddenOnPurpose) {
        show();
        // Cleared without centring again, so a later ShowWindow leaves the window where it is.
        m_bCentredWithoutFrame = false;
    }
    QEventLoop loop;
    // Lets EndModalLoop, called from a handler inside exec, reach this local loop; reset
    // afterwards so that the pointer does not outlive it.
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    return m_result;
}

void DialogWindowQt::EndModalLoop(int result) {
    m_result = result;
    m_ended = true;
    if (m_loop)
        m_loop->exit();
}

// A window placed wholly outside every screen is kept unmapped while it counts as visible:
// window managers pull new windows back into view, and the frame, unknown before the first
// map, would show at the screen's edge.
void DialogWindowQt::KeepOffScreenUnmapped() {
    const bool offScreen = !OnAnyScreen(frameGeometry());
    if (offScreen == testAttribute(Qt::WA_DontShowOnScreen))
        return;
    // Qt heeds the attribute as a window is shown, so a visible one is hidden and shown around the
    // change. Calling hide() directly leaves m_bHiddenOnPurpose untouched.
    const bool visible = isVisible();
    if (visible)
        hide();
    setAttribute(Qt::WA_DontShowOnScreen, offScreen);
    if (visible)
        show();
}

// WORKAROUND: Qt hands Qt::WA_ShowWithoutActivating to the native window only as it creates
// it, so a window made before is told by the window's own property, which Qt reads at each show.
void DialogWindowQt::ShowWithoutActivating(bool withoutActivating) {
    setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
    if (QWindow* handle = windowHandle())
        handle->setProperty("_q_showWithoutActivating", withoutActivating);
}

std::unique_ptr<DialogWindow> DialogWindow::FromTemplate(const DialogTemplate& dialogTemplate,
                                                         bool owned, DialogEvents events) {
    std::unique_ptr<DialogWindowQt> widget = BuildDialog(dialogTemplate, std::move(events));
    if (owned || (dialogTemplate.exStyle & WS_EX_TOOLWINDOW))
        MarkSkipTaskbar(*widget);
    return widget;
}
