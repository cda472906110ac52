#pragma once

#include "platform/gui/DialogEvents.h"
#include "platform/gui/DialogWindow.h"

#include <QDialog>

#include <map>

class QEventLoop;

// The window of a dialog built from a template. It ends nothing by itself: it reports its
// commands and close requests to whoever runs it. Rectangles include the frame that the
// window manager adds; before a window has been framed only its client area is known.
class DialogWindowQt : public QDialog, public DialogWindow {
public:
    DialogWindowQt(Qt::WindowFlags flags, DialogEvents events);

    // An id of -1 marks a control that is never addressed.
    void AddControl(int id, QWidget& control);
    QWidget* Control(int id) const;

    void ReportCommand(int id);

    void reject() override;

    bool HasControl(int id) const override;
    BOOL SetDlgItemText(int id, std::string_view cp932) override;
    std::string GetDlgItemText(int id) const override;
    BOOL CheckDlgButton(int id, UINT check) override;
    UINT IsDlgButtonChecked(int id) const override;

    void SetWindowText(std::string_view cp932) override;
    std::string GetWindowText() const override;
    void SetIcon(HICON icon) override;

    RECT GetWindowRect() const override;
    void SetWindowPos(int x, int y, int cx, int cy, UINT flags) override;
    void CenterWindow() override;
    void ShowWindow(int showCommand) override;
    bool IsWindowVisible() const override;
    bool IsIconic() const override;
    void SetForegroundWindow() override;

    int RunModalLoop() override;
    void EndModalLoop(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void KeepOffScreenUnmapped();
    void ShowWithoutActivating(bool withoutActivating);

    DialogEvents m_events;
    std::map<int, QWidget*> m_controls;
    QEventLoop* m_loop = nullptr;
    bool m_ended = false;
    bool m_bHiddenOnPurpose = false;
    // Centred before it was ever shown, when its frame was not yet known.
    bool m_bCentredWithoutFrame = false;
    int m_result = 0;
};
