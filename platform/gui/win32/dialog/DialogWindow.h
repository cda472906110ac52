#pragma once

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/DialogWindow.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// A dialog of the system made from a template of the resources: a modeless dialog whose modal
// run is a nested message loop. Screen readers name each field by its label as the layout shows
// it. Each control keeps the CP932 bytes last written to it beside
// the wide text shown, so an unchanged text reads back byte for byte.
class DialogWindowWin32 : public DialogWindow {
public:
    // Null when the system cannot make the window.
    static std::unique_ptr<DialogWindowWin32> Create(const DialogTemplate& dialogTemplate,
                                                     bool owned, DialogEvents events);
    ~DialogWindowWin32() override;
    DialogWindowWin32(const DialogWindowWin32&) = delete;
    DialogWindowWin32& operator=(const DialogWindowWin32&) = delete;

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

private:
    struct ShownText {
        std::string cp932;
        std::wstring shown;
    };
    static constexpr int kTitle = -1; // no control is ever addressed by it

    explicit DialogWindowWin32(DialogEvents events);
    void Remember(int id, std::string_view cp932, std::wstring shown);
    std::string Read(int id, const std::wstring& shown) const;
    bool EditInPlace(int id, const std::wstring& shown);
    void NameFields(std::span<const DialogItem> items);

    DialogEvents m_events;
    void* m_window = nullptr;
    std::map<int, ShownText> m_texts;
    bool m_ended = false;
    bool m_bHiddenOnPurpose = false;
    int m_result = 0;
};
