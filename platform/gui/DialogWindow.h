#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/DialogEvents.h"
#include "platform/gui/IconResource.h"
#include "platform/gui/WinUser.h"

#include <memory>
#include <string>
#include <string_view>

struct DialogTemplate;

// A dialog window made from a template of the resources, for the framework's dialog classes:
// the texts and states of its controls by id, its placement, and its modal run. All texts
// are CP932; a control reads back exactly the bytes last written to it. Each backend makes
// its own windows behind Create (FromTemplate, in its dialog/DialogWindow.cpp).
class DialogWindow {
public:
    // Null when the resources hold no such template. An owned window, like a tool window,
    // gets no taskbar entry.
    static std::unique_ptr<DialogWindow> Create(UINT templateId, bool owned, DialogEvents events);
    virtual ~DialogWindow() = default;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    virtual bool HasControl(int id) const = 0;
    // FALSE, and an empty text, for an id without a control. FALSE too when memory ran out;
    // the control then keeps its text.
    virtual BOOL SetDlgItemText(int id, std::string_view cp932) = 0;
    // Throws std::bad_alloc when memory runs out.
    virtual std::string GetDlgItemText(int id) const = 0;
    virtual BOOL CheckDlgButton(int id, UINT check) = 0;
    virtual UINT IsDlgButtonChecked(int id) const = 0;

    // The title stays as it was when memory runs out.
    virtual void SetWindowText(std::string_view cp932) = 0;
    // Throws std::bad_alloc when memory runs out.
    virtual std::string GetWindowText() const = 0;
    virtual void SetIcon(HICON icon) = 0;

    virtual RECT GetWindowRect() const = 0;
    virtual void SetWindowPos(int x, int y, int cx, int cy, UINT flags) = 0;
    // Centred in the work area of the primary screen, kept inside it.
    virtual void CenterWindow() = 0;
    virtual void ShowWindow(int showCommand) = 0;
    virtual bool IsWindowVisible() const = 0;
    virtual bool IsIconic() const = 0;
    virtual void SetForegroundWindow() = 0;

    // Shows the window unless it is visible already or was hidden on purpose before (SW_HIDE,
    // SWP_HIDEWINDOW: a window that is to start hidden), then handles events until EndModalLoop.
    // Returns at once when EndModalLoop came first, without showing anything.
    virtual int RunModalLoop() = 0;
    virtual void EndModalLoop(int result) = 0;

protected:
    DialogWindow() = default;

private:
    static std::unique_ptr<DialogWindow> FromTemplate(const DialogTemplate& dialogTemplate,
                                                      bool owned, DialogEvents events);
};
