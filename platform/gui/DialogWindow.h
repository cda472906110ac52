#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/DialogEvents.h"
#include "platform/gui/IconResource.h"
#include "platform/gui/WinUser.h"

#include <memory>
#include <string>
#include <string_view>

class DialogWidget;
class QEventLoop;

// A dialog window made from a template of the resources, for the framework's dialog classes:
// the texts and states of its controls by id, its placement, and its modal run. All texts
// are CP932; a control reads back exactly the bytes last written to it.
class DialogWindow {
public:
    // Null when the resources hold no such template. An owned window, like a tool window,
    // gets no taskbar entry.
    static std::unique_ptr<DialogWindow> Create(UINT templateId, bool owned, DialogEvents events);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    bool HasControl(int id) const;
    // FALSE, and an empty text, for an id without a control. FALSE too when memory ran out;
    // the control then keeps its text (ControlText).
    BOOL SetDlgItemText(int id, std::string_view cp932);
    // Throws std::bad_alloc when memory runs out.
    std::string GetDlgItemText(int id) const;
    BOOL CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;

    // The title stays as it was when memory runs out.
    void SetWindowText(std::string_view cp932);
    // Throws std::bad_alloc when memory runs out.
    std::string GetWindowText() const;
    void SetIcon(HICON icon);

    RECT GetWindowRect() const;
    void SetWindowPos(int x, int y, int cx, int cy, UINT flags);
    void CenterWindow();
    void ShowWindow(int showCommand);
    bool IsWindowVisible() const;
    bool IsIconic() const;
    void SetForegroundWindow();

    // Shows the window unless it is visible already, then handles events until EndModalLoop.
    // Returns at once when EndModalLoop came first, without showing anything.
    int RunModalLoop();
    void EndModalLoop(int result);

    DialogWidget& Widget() { return *m_widget; }

private:
    explicit DialogWindow(std::unique_ptr<DialogWidget> widget);

    std::unique_ptr<DialogWidget> m_widget;
    QEventLoop* m_loop = nullptr;
    bool m_ended = false;
    int m_result = 0;
};
