/*
 * Builds a system dialog from a template and passes the calls on it to DialogApi, converting
 * between the program's CP932 texts and the window's wide ones. Writes go through Remember, which
 * stores both forms in m_texts, and reads go through Read, which compares the stored wide form
 * with the window's present text; the title shares the map under kTitle. A modal run pumps
 * messages until EndModalLoop, called during the loop or even before it, sets m_ended.
 */
#include "platform/gui/win32/dialog/DialogWindow.h"

#include "platform/gui/DialogLabels.h"
#include "platform/gui/FrontEdit.h"
#include "platform/gui/win32/WideText.h"
#include "platform/gui/win32/dialog/AccessibleNameApi.h"
#include "platform/gui/win32/dialog/DialogApi.h"
#include "platform/gui/win32/dialog/DialogBytes.h"
#include "platform/gui/win32/dialog/NativeIcons.h"

#include <new>
#include <optional>
#include <string_view>

namespace {

// A static text shows "&&" as "&" and takes a lone "&" for the mnemonic it underlines.
std::wstring ShownLabel(const DialogItem& label) {
    const std::wstring text = WideText::FromCp932(label.text ? label.text : "");
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In "A && &B" the first "&" is skipped and the second kept, and the one before "B" is
        // dropped, giving "A & B". An "&" at the very end has nothing after it and is dropped.
        if (text[i] == L'&' && ++i == text.size())
            break;
        shown += text[i];
    }
    return shown;
}

} // namespace

std::unique_ptr<DialogWindowWin32> DialogWindowWin32::Create(const DialogTemplate& dialogTemplate,
                                                             bool owned, DialogEvents events) {
    std::unique_ptr<DialogWindowWin32> dialog(new DialogWindowWin32(std::move(events)));
    // The window keeps a pointer to m_events, so the events live in the heap-made object, whose
    // address does not change when the unique_ptr is returned.
    dialog->m_window = DialogApi::Create(DialogBytes(dialogTemplate), owned, &dialog->m_events);
    if (!dialog->m_window)
        return nullptr;
    // What the window reports is stored, not the converted template text, so a text the system
    // altered on the way in still compares equal until it changes.
    dialog->Remember(kTitle, dialogTemplate.caption, DialogApi::Text(dialog->m_window));
    for (const DialogItem& item : dialogTemplate.items) {
        if (dialog->HasControl(item.id))
            dialog->Remember(item.id, item.text, DialogApi::ItemText(dialog->m_window, item.id));
    }
    dialog->NameFields(dialogTemplate.items);
    return dialog;
}

std::unique_ptr<DialogWindow> DialogWindow::FromTemplate(const DialogTemplate& dialogTemplate,
                                                         bool owned, DialogEvents events) {
    return DialogWindowWin32::Create(dialogTemplate, owned, std::move(events));
}

// Readers are given each field's label as the layout shows it: the system would take the static
// text before the field in the template's order.
void DialogWindowWin32::NameFields(std::span<const DialogItem> items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::optional<std::size_t> label = FindLabel(items, i);
        if (label && HasControl(items[i].id))
            AccessibleNameApi::NameItem(m_window, items[i].id, ShownLabel(items[*label]));
    }
}

DialogWindowWin32::DialogWindowWin32(DialogEvents events) : m_events(std::move(events)) {}

DialogWindowWin32::~DialogWindowWin32() {
    // The window goes before m_events is destroyed, as it reports there; m_window is null when
    // Create failed.
    if (m_window)
        DialogApi::Destroy(m_window);
}

void DialogWindowWin32::Remember(int id, std::string_view cp932, std::wstring shown) {
    m_texts[id] = ShownText{std::string(cp932), std::move(shown)};
}

// A text changed by the user, or never written, is converted back from what the window shows.
std::string DialogWindowWin32::Read(int id, const std::wstring& shown) const {
    // CP932 has two codes for some characters, so converting back could give other bytes than were
    // written; the stored bytes are used while the shown text is unchanged.
    auto found = m_texts.find(id);
    if (found != m_texts.end() && found->second.shown == shown)
        return found->second.cp932;
    return WideText::ToCp932(shown);
}

// A read-only history that gains lines at its top, and loses them at its end, is edited in
// place: rebuilding thousands of lines each time stalls the window. False when the new text is
// no such edit of what the control shows.
bool DialogWindowWin32::EditInPlace(int id, const std::wstring& shown) {
    if (!DialogApi::IsReadOnlyMultiLineEdit(m_window, id))
        return false;
    const std::wstring old = DialogApi::ItemText(m_window, id);
    const std::optional<FrontEdit> found =
        FindFrontEdit(std::wstring_view(old), std::wstring_view(shown));
    if (!found)
        return false;
    // With the old text "B\r\nC\r\n" and the new "A\r\nB\r\n", keeping 3 characters and inserting
    // 3 takes "C\r\n" off and puts "A\r\n" in front.
    DialogApi::EditItemText(m_window, id, found->kept, shown.substr(0, found->inserted));
    return true;
}

bool DialogWindowWin32::HasControl(int id) const {
    return id != kTitle && DialogApi::HasItem(m_window, id);
}

BOOL DialogWindowWin32::SetDlgItemText(int id, std::string_view cp932) {
    if (!HasControl(id))
        return FALSE;
    try {
        std::wstring shown = WideText::FromCp932(cp932);
        // Stored before the window is changed: if the change then fails, Read finds that the
        // stored text differs from the shown one and converts the latter.
        Remember(id, cp932, shown);
        if (EditInPlace(id, shown))
            return TRUE;
        return DialogApi::SetItemText(m_window, id, shown) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

std::string DialogWindowWin32::GetDlgItemText(int id) const {
    if (!HasControl(id))
        return {};
    return Read(id, DialogApi::ItemText(m_window, id));
}

BOOL DialogWindowWin32::CheckDlgButton(int id, UINT check) {
    // Any check value other than BST_CHECKED, the indeterminate one included, clears the box.
    return HasControl(id) && DialogApi::CheckButton(m_window, id, check == BST_CHECKED) ? TRUE
                                                                                        : FALSE;
}

UINT DialogWindowWin32::IsDlgButtonChecked(int id) const {
    return HasControl(id) && DialogApi::IsButtonChecked(m_window, id) ? BST_CHECKED : BST_UNCHECKED;
}

void DialogWindowWin32::SetWindowText(std::string_view cp932) {
    try {
        std::wstring shown = WideText::FromCp932(cp932);
        Remember(kTitle, cp932, shown);
        DialogApi::SetText(m_window, shown);
    } catch (const std::bad_alloc&) {
    }
}

std::string DialogWindowWin32::GetWindowText() const {
    return Read(kTitle, DialogApi::Text(m_window));
}

void DialogWindowWin32::SetIcon(HICON icon) {
    DialogApi::SetIcons(m_window, NativeIcons::Big(icon), NativeIcons::Small(icon));
}

RECT DialogWindowWin32::GetWindowRect() const {
    const DialogApi::Rect rect = DialogApi::WindowRect(m_window);
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

void DialogWindowWin32::SetWindowPos(int x, int y, int cx, int cy, UINT flags) {
    // Once set it stays set, whatever is shown later: RunModalLoop then leaves a hidden window
    // hidden.
    m_bHiddenOnPurpose = m_bHiddenOnPurpose || (flags & SWP_HIDEWINDOW);
    DialogApi::SetPos(m_window, x, y, cx, cy, flags);
}

void DialogWindowWin32::CenterWindow() {
    DialogApi::Center(m_window);
}

void DialogWindowWin32::ShowWindow(int showCommand) {
    m_bHiddenOnPurpose = m_bHiddenOnPurpose || showCommand == SW_HIDE;
    DialogApi::Show(m_window, showCommand);
}

bool DialogWindowWin32::IsWindowVisible() const {
    return DialogApi::IsVisible(m_window);
}

bool DialogWindowWin32::IsIconic() const {
    return DialogApi::IsIconic(m_window);
}

void DialogWindowWin32::SetForegroundWindow() {
    DialogApi::SetForeground(m_window);
}

int DialogWindowWin32::RunModalLoop() {
    // m_ended is not reset here, so an end that came before the run, or a second run, returns the
    // stored result at once.
    if (m_ended)
        return m_result;
    if (!IsWindowVisible() && !m_bHiddenOnPurpose)
        ShowWindow(SW_SHOW);
    // A quit message also leaves the loop; m_result is then still 0 unless EndModalLoop was
    // called.
    DialogApi::RunLoop([this] { return m_ended; });
    return m_result;
}

void DialogWindowWin32::EndModalLoop(int result) {
    m_result = result;
    m_ended = true;
}
