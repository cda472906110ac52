/*
 * Makes dialogs from templates in memory, drives their controls and runs their message loop.
 * Create hands the DialogEvents pointer to the window, where DialogProc finds it again to report
 * clicks and closing. Only the pointer is kept, so the events must outlive the dialog or its
 * Destroy call. RunLoop gives messages to the dialog's keyboard navigation before dispatching them
 * normally.
 */
#include "platform/gui/win32/dialog/DialogApi.h"

#include "platform/core/win32/WindowsApi.h"

#include <algorithm>

namespace {

HWND Handle(void* window) {
    return static_cast<HWND>(window);
}

// Null before WM_INITDIALOG has stored the pointer and after Destroy has cleared it.
const DialogEvents* EventsOf(HWND window) {
    return reinterpret_cast<const DialogEvents*>(GetWindowLongPtrW(window, DWLP_USER));
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // lParam is the pointer given to Create. Messages that arrive before this one find no
        // events and get the default handling.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        return TRUE;
    }
    const DialogEvents* events = EventsOf(window);
    if (!events)
        return FALSE;
    // Buttons, and Enter and Esc through the dialog's navigation; edits' notices are not
    // commands.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        // The cast brings back negative ids, which arrive as 16 unsigned bits: 0xFFFF becomes -1.
        if (events->command)
            events->command(static_cast<short>(LOWORD(wParam)));
        return TRUE;
    }
    if (message == WM_CLOSE) {
        if (events->close)
            events->close();
        // Keeps the default handling out, so the dialog stays unless the handler does something
        // with it.
        return TRUE;
    }
    return FALSE;
}

bool IsDialog(HWND window) {
    wchar_t name[16] = {};
    // "#32770" is the system's class for dialogs. A name too long for the buffer is cut short, but
    // still does not match.
    return GetClassNameW(window, name, 16) > 0 && std::wstring_view(name) == L"#32770";
}

bool IsCheckBox(HWND item) {
    // The masked bits hold one number and not separate flags, so they are compared as a whole.
    const LONG_PTR kind = GetWindowLongPtrW(item, GWL_STYLE) & BS_TYPEMASK;
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE;
}

// The class is checked first, because the ES_MULTILINE bit means something else in another class's
// style.
bool IsMultiLineEdit(HWND window) {
    wchar_t className[8] = {};
    return GetClassNameW(window, className, 8) && lstrcmpiW(className, L"Edit") == 0 &&
           (GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE);
}

// A multi-line edit takes Esc for itself and closes its dialog with WM_CLOSE, which the
// program's window takes for hiding; Esc cancels from every control, as elsewhere.
bool CancelledFromMultiLineEdit(HWND dialog, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE || !IsMultiLineEdit(msg.hwnd))
        return false;
    // Sent as a click on Cancel, so it reaches the command handler with IDCANCEL as the button
    // would.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    return true;
}

// The buffer has room for the terminator, which is cut off again: "Name" needs 5 characters,
// copies 4 and ends at 4. The reported length may exceed the real one, so the copied count
// decides.
std::wstring TextOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

} // namespace

void* DialogApi::Create(const std::vector<std::uint16_t>& dialogTemplate, bool owned,
                        const DialogEvents* events) {
    const auto* bytes = reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data());
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), bytes,
                                      owned ? Handle(HiddenOwner()) : nullptr, DialogProc,
                                      reinterpret_cast<LPARAM>(events));
}

void DialogApi::Destroy(void* window) {
    // Cleared first, so messages sent during the destruction no longer reach the events.
    SetWindowLongPtrW(Handle(window), DWLP_USER, 0);
    DestroyWindow(Handle(window));
}

bool DialogApi::HasItem(void* window, int id) {
    return GetDlgItem(Handle(window), id) != nullptr;
}

bool DialogApi::SetItemText(void* window, int id, const std::wstring& text) {
    return SetDlgItemTextW(Handle(window), id, text.c_str()) != FALSE;
}

std::wstring DialogApi::ItemText(void* window, int id) {
    const HWND item = GetDlgItem(Handle(window), id);
    return item ? TextOf(item) : std::wstring();
}

bool DialogApi::IsReadOnlyMultiLineEdit(void* window, int id) {
    const HWND item = GetDlgItem(Handle(window), id);
    return item && IsMultiLineEdit(item) && (GetWindowLongPtrW(item, GWL_STYLE) & ES_READONLY);
}

// Keeps the first `keep` characters, drops the rest and inserts `inFront` at the start: "abcdef"
// with 4 and "xy" becomes "xyabcd".
void DialogApi::EditItemText(void* window, int id, std::size_t keep, const std::wstring& inFront) {
    const HWND item = GetDlgItem(Handle(window), id);
    // A replacement is held to the edit's limit, which a whole new text is not.
    const LRESULT limit = SendMessageW(item, EM_GETLIMITTEXT, 0, 0);
    // 0 stands for the largest limit the edit supports; the old one is put back after both
    // replacements.
    SendMessageW(item, EM_SETLIMITTEXT, 0, 0);
    // -1 selects to the end, so what lies behind the kept part is replaced with nothing.
    SendMessageW(item, EM_SETSEL, keep, -1);
    SendMessageW(item, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    SendMessageW(item, EM_SETSEL, 0, 0);
    SendMessageW(item, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(inFront.c_str()));
    SendMessageW(item, EM_SETLIMITTEXT, static_cast<WPARAM>(limit), 0);
    SendMessageW(item, EM_SETSEL, 0, 0);
    SendMessageW(item, EM_SCROLLCARET, 0, 0);
    // Marks the text as unmodified, so the replacements do not pass for the user's typing.
    SendMessageW(item, EM_SETMODIFY, FALSE, 0);
}

// Refuses anything but a check box, radio buttons included.
bool DialogApi::CheckButton(void* window, int id, bool checked) {
    const HWND item = GetDlgItem(Handle(window), id);
    if (!item || !IsCheckBox(item))
        return false;
    SendMessageW(item, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
}

// The third state of a three-state box counts as not checked.
bool DialogApi::IsButtonChecked(void* window, int id) {
    return IsDlgButtonChecked(Handle(window), id) == BST_CHECKED;
}

void DialogApi::SetText(void* window, const std::wstring& text) {
    SetWindowTextW(Handle(window), text.c_str());
}

std::wstring DialogApi::Text(void* window) {
    return TextOf(Handle(window));
}

// The window does not take the icons over, so they must stay valid while it shows them.
void DialogApi::SetIcons(void* window, void* big, void* small) {
    SendMessageW(Handle(window), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(Handle(window), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

DialogApi::Rect DialogApi::WindowRect(void* window) {
    RECT rect{};
    GetWindowRect(Handle(window), &rect);
    return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

// The null handle would mean the top of the window order, so SWP_NOZORDER is always added.
void DialogApi::SetPos(void* window, int x, int y, int cx, int cy, unsigned flags) {
    SetWindowPos(Handle(window), nullptr, x, y, cx, cy, flags | SWP_NOZORDER);
}

// Centres in the work area, which leaves out the taskbar: a 400 by 300 window in 1920 by 1040 goes
// to 760, 370. One larger than the area would start outside it, so the position is held to the
// area's top left corner.
void DialogApi::Center(void* window) {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const Rect frame = WindowRect(window);
    const int x = area.left + (area.right - area.left - (frame.right - frame.left)) / 2;
    const int y = area.top + (area.bottom - area.top - (frame.bottom - frame.top)) / 2;
    SetWindowPos(Handle(window), nullptr, std::max<int>(x, area.left), std::max<int>(y, area.top),
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogApi::Show(void* window, int command) {
    // SW_SHOW would leave a minimized window minimized.
    if (command == SW_SHOW && IsIconic(window))
        command = SW_RESTORE;
    ShowWindow(Handle(window), command);
}

bool DialogApi::IsVisible(void* window) {
    return IsWindowVisible(Handle(window)) != FALSE;
}

bool DialogApi::IsIconic(void* window) {
    return ::IsIconic(Handle(window)) != FALSE;
}

void DialogApi::SetForeground(void* window) {
    SetForegroundWindow(Handle(window));
}

// The condition is tested before each wait, so something handled on this thread has to make it
// true; a change without a message is noticed only at the next one.
void DialogApi::RunLoop(const std::function<bool()>& done) {
    MSG msg;
    while (!done()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // 0 means WM_QUIT, which is posted again with its code so that an outer loop ends too;
            // a negative result is an error and just ends this loop.
            if (got == 0)
                PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        const HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        // The Esc test has to come before IsDialogMessageW, which would let the edit have the key.
        // A message either of them handled must not be dispatched again.
        if (root && IsDialog(root) &&
            (CancelledFromMultiLineEdit(root, msg) || IsDialogMessageW(root, &msg)))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void* DialogApi::HiddenOwner() {
    // Made at the first call and kept for the process; it belongs to the thread that made that
    // call.
    static const HWND owner = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                              nullptr, GetModuleHandleW(nullptr), nullptr);
    return owner;
}

// `pixels` needs width times height values, since its own length decides how much is copied into
// the bitmap.
void* DialogApi::CreateIcon(int width, int height, const std::vector<std::uint32_t>& pixels) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = width;
    header.bV5Height = -height; // rows from the top
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                            DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
    // The colour bitmap's alpha decides; the mask only has to be there.
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>((width + 15) / 16 * 2 * height));
    // Mask rows are padded to 16 bits: a width of 20 takes two words, or 4 bytes, so a height of
    // 20 needs 80 bytes.
    const HBITMAP mask = CreateBitmap(width, height, 1, 1, clear.data());
    ICONINFO info{TRUE, 0, 0, mask, colour};
    const HICON icon = CreateIconIndirect(&info);
    // The icon has its own copies of both bitmaps.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

void* DialogApi::IconFromGroup(unsigned int id, int size) {
    using ScaleDown = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
    // Looked up once, at the first call; without the function each call returns null.
    static const auto scaleDown =
        LaterSystemCall<ScaleDown>(L"comctl32.dll", "LoadIconWithScaleDown");
    HICON icon = nullptr;
    // Takes a larger picture of the group and scales it down when none has the exact size. The
    // icon is new at each call and the caller's to destroy.
    if (!scaleDown ||
        FAILED(scaleDown(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), size, size, &icon)))
        return nullptr;
    return icon;
}

int DialogApi::IconSize(bool big) {
    return GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON);
}
