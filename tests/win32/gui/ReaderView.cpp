/*
 * Reads one dialog control through its IAccessible object and copies the answers into standard
 * types. The COM object and its strings are released before Read returns, so the caller has
 * nothing to free. A missing control or object leaves `found` false, while a property the object
 * does not give keeps its default.
 */
#include "tests/win32/gui/ReaderView.h"

#include "platform/core/win32/WindowsApi.h"

#include <oleacc.h>

namespace {

HWND Handle(void* window) {
    return static_cast<HWND>(window);
}

// Takes ownership of the string: it copies by the stored length, so embedded nulls survive, then
// frees it. Null gives an empty string.
std::wstring Take(BSTR text) {
    std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return taken;
}

} // namespace

ReaderView::Control ReaderView::Read(void* dialog, int id) {
    // Readers' calls go through COM, as in a reader's own process.
    static thread_local const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)com;
    Control control;
    IAccessible* object = nullptr;
    const HWND item = GetDlgItem(Handle(dialog), id);
    if (!item || FAILED(AccessibleObjectFromWindow(item, static_cast<DWORD>(OBJID_CLIENT),
                                                   __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&object))))
        return control;
    control.found = true;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    // Compared with S_OK because S_FALSE, also a success code, means there is no such text.
    if (object->get_accName(self, &text) == S_OK)
        control.name = Take(text);
    VARIANT role{};
    if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
        control.role = role.lVal;
    text = nullptr;
    if (object->get_accValue(self, &text) == S_OK)
        control.value = Take(text);
    text = nullptr;
    if (object->get_accKeyboardShortcut(self, &text) == S_OK)
        control.shortcut = Take(text);
    HWND window = nullptr;
    if (WindowFromAccessibleObject(object, &window) == S_OK)
        control.window = window;
    object->Release();
    return control;
}
