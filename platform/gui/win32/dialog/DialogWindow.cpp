#include "platform/gui/DialogWindow.h"

#include "platform/gui/Resources.h"
#include "platform/gui/win32/dialog/Win32Dialog.h"

class DialogWidget {
public:
    std::unique_ptr<Win32Dialog> dialog;
};

std::unique_ptr<DialogWindow> DialogWindow::Create(UINT templateId, bool owned,
                                                   DialogEvents events) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    if (!dialogTemplate)
        return nullptr;
    auto widget = std::make_unique<DialogWidget>();
    widget->dialog = Win32Dialog::Create(*dialogTemplate, owned, std::move(events));
    if (!widget->dialog)
        return nullptr;
    return std::unique_ptr<DialogWindow>(new DialogWindow(std::move(widget)));
}

DialogWindow::DialogWindow(std::unique_ptr<DialogWidget> widget) : m_widget(std::move(widget)) {}

DialogWindow::~DialogWindow() = default;

bool DialogWindow::HasControl(int id) const {
    return m_widget->dialog->HasControl(id);
}

BOOL DialogWindow::SetDlgItemText(int id, std::string_view cp932) {
    return m_widget->dialog->SetDlgItemText(id, cp932);
}

std::string DialogWindow::GetDlgItemText(int id) const {
    return m_widget->dialog->GetDlgItemText(id);
}

BOOL DialogWindow::CheckDlgButton(int id, UINT check) {
    return m_widget->dialog->CheckDlgButton(id, check);
}

UINT DialogWindow::IsDlgButtonChecked(int id) const {
    return m_widget->dialog->IsDlgButtonChecked(id);
}

void DialogWindow::SetWindowText(std::string_view cp932) {
    m_widget->dialog->SetWindowText(cp932);
}

std::string DialogWindow::GetWindowText() const {
    return m_widget->dialog->GetWindowText();
}

void DialogWindow::SetIcon(HICON icon) {
    m_widget->dialog->SetIcon(icon);
}

RECT DialogWindow::GetWindowRect() const {
    return m_widget->dialog->GetWindowRect();
}

void DialogWindow::SetWindowPos(int x, int y, int cx, int cy, UINT flags) {
    m_widget->dialog->SetWindowPos(x, y, cx, cy, flags);
}

void DialogWindow::CenterWindow() {
    m_widget->dialog->CenterWindow();
}

void DialogWindow::ShowWindow(int showCommand) {
    m_widget->dialog->ShowWindow(showCommand);
}

bool DialogWindow::IsWindowVisible() const {
    return m_widget->dialog->IsWindowVisible();
}

bool DialogWindow::IsIconic() const {
    return m_widget->dialog->IsIconic();
}

void DialogWindow::SetForegroundWindow() {
    m_widget->dialog->SetForegroundWindow();
}

int DialogWindow::RunModalLoop() {
    return m_widget->dialog->RunModalLoop();
}

void DialogWindow::EndModalLoop(int result) {
    m_widget->dialog->EndModalLoop(result);
}
