#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/DialogEvents.h"
#include "platform/gui/DialogTemplate.h"
#include "platform/gui/IconResource.h"
#include "platform/gui/WinUser.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

// A dialog of the system made from a template of the resources: a modeless dialog whose modal
// run is a nested message loop. Each control keeps the CP932 bytes last written to it beside
// the wide text shown, so an unchanged text reads back byte for byte.
class Win32Dialog {
public:
    // Null when the system cannot make the window.
    static std::unique_ptr<Win32Dialog> Create(const DialogTemplate& dialogTemplate, bool owned,
                                               DialogEvents events);
    ~Win32Dialog();
    Win32Dialog(const Win32Dialog&) = delete;
    Win32Dialog& operator=(const Win32Dialog&) = delete;

    bool HasControl(int id) const;
    BOOL SetDlgItemText(int id, std::string_view cp932);
    std::string GetDlgItemText(int id) const;
    BOOL CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;

    void SetWindowText(std::string_view cp932);
    std::string GetWindowText() const;
    void SetIcon(HICON icon);

    RECT GetWindowRect() const;
    void SetWindowPos(int x, int y, int cx, int cy, UINT flags);
    void CenterWindow();
    void ShowWindow(int showCommand);
    bool IsWindowVisible() const;
    bool IsIconic() const;
    void SetForegroundWindow();

    int RunModalLoop();
    void EndModalLoop(int result);

private:
    struct ShownText {
        std::string cp932;
        std::wstring shown;
    };
    static constexpr int kTitle = -1; // no control is ever addressed by it

    explicit Win32Dialog(DialogEvents events);
    void Remember(int id, std::string_view cp932, std::wstring shown);
    std::string Read(int id, const std::wstring& shown) const;

    DialogEvents m_events;
    void* m_window = nullptr;
    std::map<int, ShownText> m_texts;
    bool m_ended = false;
    int m_result = 0;
};
