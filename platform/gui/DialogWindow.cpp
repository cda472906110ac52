#include "platform/gui/DialogWindow.h"

#include "platform/gui/ControlText.h"
#include "platform/gui/DialogBuilder.h"
#include "platform/gui/IconLoader.h"
#include "platform/gui/Resources.h"
#include "platform/gui/SkipTaskbar.h"
#include "platform/gui/WindowGeometry.h"
#include "platform/gui/WindowStyles.h"

#include <QAbstractButton>
#include <QEventLoop>

#include <new>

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
    return WindowGeometry::GetWindowRect(*m_widget);
}

void DialogWindow::SetWindowPos(int x, int y, int cx, int cy, UINT flags) {
    WindowGeometry::SetWindowPos(*m_widget, x, y, cx, cy, flags);
}

void DialogWindow::CenterWindow() {
    WindowGeometry::CenterWindow(*m_widget);
}

void DialogWindow::ShowWindow(int showCommand) {
    WindowGeometry::ShowWindow(*m_widget, showCommand);
}

bool DialogWindow::IsWindowVisible() const {
    return m_widget->isVisible();
}

bool DialogWindow::IsIconic() const {
    return m_widget->isMinimized();
}

void DialogWindow::SetForegroundWindow() {
    WindowGeometry::SetForegroundWindow(*m_widget);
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
