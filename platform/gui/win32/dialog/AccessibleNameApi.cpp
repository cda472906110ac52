/*
 * Gives a dialog's control a chosen accessible name by subclassing its window. NameItem attaches a
 * heap copy of the name to the control; when a reader asks for the client object with
 * WM_GETOBJECT, the subclass procedure wraps the system's standard object in a NamedAccessible and
 * hands that out. The wrapper answers the name itself and passes the other accessibility calls to
 * the inner object. It keeps its own copy of the name, because a reader can hold it after the
 * control is gone.
 */
#include "platform/gui/win32/dialog/AccessibleNameApi.h"

#include "platform/core/win32/WindowsApi.h"

#include <commctrl.h>
#include <oleacc.h>

#include <new>

namespace {

// Together with the procedure this identifies the subclass, so setting and removing must use the
// same value.
constexpr UINT_PTR kSubclassId = 0x4E414D45; // "NAME"

// The system's own object for the control, with its name in place of the guessed one;
// every other property is the system's.
class NamedAccessible final : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to `inner`: nothing is added here, and the destructor
    // releases it.
    NamedAccessible(IAccessible* inner, HWND window, const std::wstring& name)
        : m_inner(inner), m_window(window), m_name(name) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        // The three interfaces share one pointer, as COM wants the same IUnknown at every query.
        // IOleWindow is a separate base with its own table and needs its own cast.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible))
            *out = static_cast<IAccessible*>(this);
        else if (iid == __uuidof(IOleWindow))
            *out = static_cast<IOleWindow*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // The pointer handed out counts as a reference, which the receiver gives back with
        // Release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local, since the member is gone once the object has deleted itself.
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window)
            return E_POINTER;
        *window = m_window;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return m_inner->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return m_inner->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return m_inner->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argument) override {
        return m_inner->Invoke(id, iid, locale, flags, params, result, exception, argument);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child))
            return m_inner->get_accName(child, name);
        if (!name)
            return E_POINTER;
        *name = SysAllocStringLen(m_name.data(), static_cast<UINT>(m_name.size()));
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return m_inner->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return m_inner->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return m_inner->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return m_inner->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return m_inner->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return m_inner->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return m_inner->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return m_inner->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return m_inner->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        return m_inner->get_accKeyboardShortcut(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return m_inner->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return m_inner->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return m_inner->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return m_inner->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return m_inner->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return m_inner->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return m_inner->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return m_inner->accDoDefaultAction(child);
    }
    // Goes to the inner object and leaves `m_name` alone, so get_accName still answers the name
    // given at construction.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return m_inner->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return m_inner->put_accValue(child, value);
    }

private:
    // Private, so the object can only be made with new and ended through Release.
    ~NamedAccessible() { m_inner->Release(); }
    // A reader means the object itself with the integer CHILDID_SELF; other values stand for its
    // parts.
    static bool IsSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }

    // Starts at 1 for the creator, so the object lives until AnswerReader gives that reference up.
    LONG m_references = 1;
    IAccessible* m_inner;
    HWND m_window;
    std::wstring m_name;
};

// Returns 0 when no object could be made, which the caller takes as no answer.
LRESULT AnswerReader(HWND window, WPARAM wParam, const std::wstring& name) {
    IAccessible* inner = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&inner))))
        return 0;
    NamedAccessible* named = nullptr;
    try {
        named = new NamedAccessible(inner, window, name);
    } catch (const std::bad_alloc&) {
        // No wrapper exists to take the reference over, so it is released here.
        inner->Release();
        return 0;
    }
    // LresultFromObject takes a reference of its own for the reader and packs the object into the
    // message's result.
    const LRESULT answer =
        LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(named));
    // Gives up the creator's reference. The reader's keeps the object alive; without one, the
    // object is deleted here.
    named->Release();
    return answer;
}

LRESULT CALLBACK NamedItemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data) {
    auto* name = reinterpret_cast<std::wstring*>(data);
    // The object id travels as a 32-bit value in a wider lParam.
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
        // On 0 the message goes on to the default handling, and the reader gets the system's
        // object with its guessed name.
        if (const LRESULT answer = AnswerReader(window, wParam, *name))
            return answer;
    }
    // The last message a window gets, so no later one can need the name. The subclass is removed
    // before the string is deleted, and the message still goes down the chain.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, NamedItemProc, kSubclassId);
        delete name;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

bool AccessibleNameApi::NameItem(void* window, int id, const std::wstring& name) {
    const HWND item = GetDlgItem(static_cast<HWND>(window), id);
    if (!item)
        return false;
    // A reader's object reaches it through COM, which the window thread may not have started;
    // the thread keeps it for its life.
    static thread_local const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)com;
    std::wstring* kept = nullptr;
    try {
        // The procedure reads the name long after this call, so it needs a copy that lives as long
        // as the control.
        kept = new std::wstring(name);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Once accepted, the string belongs to the subclass and goes at WM_NCDESTROY; until then it is
    // freed here.
    if (!SetWindowSubclass(item, NamedItemProc, kSubclassId, reinterpret_cast<DWORD_PTR>(kept))) {
        delete kept;
        return false;
    }
    return true;
}
