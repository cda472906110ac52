/*
 * Lets tests inspect and drive windows, passing window handles as void pointers. Queries and text
 * changes finish before the call returns, while clicks, keys and closes are posted and take effect
 * once the window's thread handles its messages. Two callbacks pass their results back through the
 * enumeration's lParam. The count of whole texts lives in globals instead, so it serves one
 * control at a time.
 */
#include "tests/win32/gui/SystemWindows.h"

#include "platform/core/win32/WindowsApi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

HWND Handle(void* window) {
    return static_cast<HWND>(window);
}

HICON IconOf(void* window, bool big) {
    return reinterpret_cast<HICON>(
        SendMessageW(Handle(window), WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

// The icon's colour bitmap as 32-bit pixels, rows from the top.
std::vector<std::uint32_t> IconPixels(HICON icon, int& width) {
    // Without an icon, `width` keeps the caller's value and the result is empty.
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return {};
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    width = bitmap.bmWidth;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bitmap.bmWidth;
    // A negative height asks for rows from the top, so pixel (x, y) lies at y * width + x.
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(bitmap.bmWidth * bitmap.bmHeight));
    const HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), pixels.data(), &format,
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // GetIconInfo made both bitmaps for the caller, who must delete them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return pixels;
}

// What FindOwned looks for and what it found. With `counting` false the search stops at the first
// visible match; with it true the search goes on and counts hidden ones too.
struct OwnedSearch {
    HWND owner;
    HWND found;
    int count = 0;
    BOOL counting = FALSE;
};

// Returning TRUE continues the enumeration and FALSE ends it. The class #32770 is the system's own
// for dialogs and message boxes. A longer class name is cut to 15 characters and still cannot
// match.
BOOL CALLBACK FindOwned(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<OwnedSearch*>(lParam);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (GetWindow(window, GW_OWNER) != search->owner || std::wstring_view(name) != L"#32770")
        return TRUE;
    // A box still being made has no texts yet; it shows once it has them.
    if (!search->counting && !IsWindowVisible(window))
        return TRUE;
    search->found = window;
    ++search->count;
    return search->counting;
}

// Takes the first static control with a text, passing over those without one, such as a message
// box's icon. A text beyond 511 characters is cut.
BOOL CALLBACK FindStaticText(HWND control, LPARAM lParam) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    if (std::wstring_view(name) != L"Static" || GetWindowTextLengthW(control) == 0)
        return TRUE;
    wchar_t text[512] = {};
    GetWindowTextW(control, text, 512);
    *reinterpret_cast<std::wstring*>(lParam) = text;
    return FALSE;
}

} // namespace

void* SystemWindows::FindDialog(const std::wstring& title) {
    return FindWindowW(L"#32770", title.c_str());
}

std::wstring SystemWindows::ItemText(void* dialog, int id) {
    const HWND item = GetDlgItem(Handle(dialog), id);
    // One character more than the length makes room for the terminating null, and the resize drops
    // it: "abc" gives a buffer of 4, then a size of 3. A missing item gives an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

int SystemWindows::FirstVisibleLine(void* dialog, int id) {
    return static_cast<int>(SendDlgItemMessageW(Handle(dialog), id, EM_GETFIRSTVISIBLELINE, 0, 0));
}

int SystemWindows::HorizontalScroll(void* dialog, int id) {
    return GetScrollPos(GetDlgItem(Handle(dialog), id), SB_HORZ);
}

void SystemWindows::ScrollToEnd(void* dialog, int id) {
    // The edit control stops at its last line, so a count larger than its number of lines reaches
    // the end.
    SendDlgItemMessageW(Handle(dialog), id, EM_LINESCROLL, 0, 1'000'000);
}

namespace {

// The control's former window procedure, which must be set for CountingProc to pass messages on.
WNDPROC g_countedProc = nullptr;
int g_wholeTexts = 0;

// Counts WM_SETTEXT, which replaces the whole text; text put in by EM_REPLACESEL is not counted.
// The message then goes on to the former procedure, so the control behaves as before.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT)
        ++g_wholeTexts;
    return CallWindowProcW(g_countedProc, window, message, wParam, lParam);
}

} // namespace

// Resets the count and puts CountingProc in front of the control's procedure. Call it once for a
// control: a second call would store CountingProc as its own successor and recurse without end.
void SystemWindows::CountWholeTexts(void* dialog, int id) {
    g_wholeTexts = 0;
    g_countedProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        GetDlgItem(Handle(dialog), id), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
}

int SystemWindows::WholeTextsCounted() {
    return g_wholeTexts;
}

std::string SystemWindows::ItemTextCp932(void* dialog, int id) {
    const std::wstring wide = ItemText(dialog, id);
    // Code page 932 needs at most two bytes for a UTF-16 unit. One ASCII letter and one kana take
    // a buffer of 4, of which 3 bytes are kept.
    std::string bytes(wide.size() * 2, '\0');
    const int size =
        WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                            static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(std::max(size, 0)));
    return bytes;
}

std::wstring SystemWindows::Title(void* dialog) {
    wchar_t text[256] = {};
    const int length = GetWindowTextW(Handle(dialog), text, 256);
    return std::wstring(text, static_cast<std::size_t>(std::max(length, 0)));
}

void SystemWindows::TypeItemText(void* dialog, int id, const std::wstring& text) {
    // Replaces the whole text by WM_SETTEXT, without key messages, so CountingProc counts it on a
    // control it watches.
    SetDlgItemTextW(Handle(dialog), id, text.c_str());
}

void* SystemWindows::Owner(void* window) {
    return GetWindow(Handle(window), GW_OWNER);
}

bool SystemWindows::IsVisible(void* window) {
    return IsWindowVisible(Handle(window)) != FALSE;
}

bool SystemWindows::HasExtendedStyle(void* window, unsigned long style) {
    // Every bit of `style` must be set; a partial match gives false.
    return (static_cast<unsigned long>(GetWindowLongPtrW(Handle(window), GWL_EXSTYLE)) & style) ==
           style;
}

int SystemWindows::IconWidth(void* window, bool big) {
    int width = 0;
    IconPixels(IconOf(window, big), width);
    return width;
}

unsigned SystemWindows::IconPixel(void* window, bool big, int x, int y) {
    int width = 0;
    const std::vector<std::uint32_t> pixels = IconPixels(IconOf(window, big), width);
    // With a width of 32, pixel (3, 2) is at 2 * 32 + 3 = 67. An index past the end, or a missing
    // icon, gives 0.
    const std::size_t at = static_cast<std::size_t>(y * width + x);
    return at < pixels.size() ? pixels[at] : 0;
}

void* SystemWindows::FindOwnedDialog(void* owner) {
    OwnedSearch search{Handle(owner), nullptr};
    EnumWindows(FindOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring SystemWindows::MessageBoxText(void* box) {
    std::wstring text;
    EnumChildWindows(Handle(box), FindStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

void SystemWindows::PressOk(void* box) {
    // The same command a click on OK sends, its notification code being zero. Posting returns
    // before the box closes.
    PostMessageW(Handle(box), WM_COMMAND, IDOK, 0);
}

void SystemWindows::PostClick(void* dialog, int id) {
    // Posted, because a sent click would hold the caller until its handler returned, for as long
    // as a modal dialog opened there stayed up.
    PostMessageW(GetDlgItem(Handle(dialog), id), BM_CLICK, 0, 0);
}

void SystemWindows::PostKey(void* dialog, int id, int virtualKey) {
    const HWND control = GetDlgItem(Handle(dialog), id);
    // SetFocus works on windows of the calling thread's message queue, so call this from the
    // dialog's thread.
    SetFocus(control);
    PostMessageW(control, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
    // The low 1 is the repeat count; the two top bits say the key was down and is now being
    // released.
    PostMessageW(control, WM_KEYUP, static_cast<WPARAM>(virtualKey), 0xC0000001);
}

void* SystemWindows::ControlWindow(void* dialog, int id) {
    return GetDlgItem(Handle(dialog), id);
}

void SystemWindows::PostAltKey(void* dialog, int id, wchar_t letter) {
    const HWND control = GetDlgItem(Handle(dialog), id);
    SetFocus(control);
    // Bit 29 of a key message's lParam says Alt is down.
    constexpr LPARAM kAltHeld = 1 << 29;
    // The low byte is the virtual key; the high byte, masked off, holds the shift state. Where 'A'
    // gives 0x0141, the key is 0x41.
    const auto key = static_cast<WPARAM>(VkKeyScanW(letter) & 0xFF);
    PostMessageW(control, WM_SYSKEYDOWN, key, kAltHeld | 1);
    PostMessageW(control, WM_SYSKEYUP, key, kAltHeld | static_cast<LPARAM>(0xC0000001));
}

// GetFocus sees the calling thread's focus alone. Focus on the dialog itself, or outside it, gives
// 0.
int SystemWindows::FocusedId(void* dialog) {
    const HWND focus = GetFocus();
    return focus && IsChild(Handle(dialog), focus) ? GetDlgCtrlID(focus) : 0;
}

void SystemWindows::PostClose(void* dialog) {
    PostMessageW(Handle(dialog), WM_CLOSE, 0, 0);
}

void* SystemWindows::FindSessionWindow() {
    return FindWindowW(L"PironeaSessionWindow", nullptr);
}

bool SystemWindows::SendQueryEndSession(void* window) {
    // Waits for the answer, so the window's thread must be handling messages if it is not the
    // caller's. A failed send reads as a refusal.
    return SendMessageW(Handle(window), WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP) != FALSE;
}

void SystemWindows::SendEndSession(void* window, bool ending) {
    // FALSE tells the window that the end was called off. With TRUE the process may exit while
    // handling it, and the call then does not return.
    SendMessageW(Handle(window), WM_ENDSESSION, ending ? TRUE : FALSE, ENDSESSION_CLOSEAPP);
}

std::wstring SystemWindows::ClipboardUnicodeText() {
    if (!OpenClipboard(nullptr))
        return {};
    std::wstring text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The clipboard owns the block, so the text is copied while it is locked and the block is
        // not freed.
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = wide;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void SystemWindows::PlaceClipboardUnicodeText(const std::wstring& text) {
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    // Includes the terminating null: "ab" takes 3 * 2 = 6 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(block), text.c_str(), bytes);
        GlobalUnlock(block);
        // Once accepted, the block belongs to the system; it is freed here just when refused.
        if (!SetClipboardData(CF_UNICODETEXT, block))
            GlobalFree(block);
    }
    CloseClipboard();
}

std::string SystemWindows::Utf8(const std::wstring& text) {
    // The first call measures and the second fills. The length is passed, so no null is added or
    // counted; "é" is one unit and gives two bytes.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

std::wstring SystemWindows::Wide(const std::string& utf8) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

bool SystemWindows::IsMovableBlock(const void* block) {
    const HGLOBAL handle = const_cast<void*>(block);
    void* bytes = GlobalLock(handle);
    // Locking a fixed block returns the pointer it was given, while a movable block's handle
    // differs from its address.
    const bool movable = bytes && bytes != block;
    if (bytes)
        GlobalUnlock(handle);
    return movable;
}

int SystemWindows::CountOwnedDialogs(void* owner) {
    OwnedSearch search{Handle(owner), nullptr, 0, TRUE};
    EnumWindows(FindOwned, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

bool SystemWindows::IsAbove(void* upper, void* lower) {
    // Walks the top-level windows from the front, so whichever is met first decides. If neither is
    // met, the answer is false.
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (window == Handle(upper))
            return true;
        if (window == Handle(lower))
            return false;
    }
    return false;
}

void SystemWindows::BringToTop(void* window) {
    // Keeps place and size; without SWP_NOACTIVATE, the window can be activated as well as raised.
    SetWindowPos(Handle(window), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
