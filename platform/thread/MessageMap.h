#pragma once

#include "platform/core/WinDef.h"
#include "platform/thread/CRuntimeClass.h"
#include "platform/thread/Messages.h"

class CCmdTarget;

// One line of a message map. The thunk calls the class's member handler on the target.
struct MessageMapEntry {
    UINT nMessage;
    UINT nID; // the control or menu id, for WM_COMMAND only
    LRESULT (*pfnCall)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);
};

// A class's own entries, ended by an entry without thunk, and its parent's map.
struct MessageMap {
    const MessageMap* pBaseMap;
    const MessageMapEntry* pEntries;
};

// Root of the classes whose messages reach member handlers through message maps.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    // Calls the handler that the map of the object's class, or else the nearest parent's,
    // names for the message. FALSE when none does.
    BOOL DispatchToMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;
};

namespace MessageMapThunk {

template <class Member> struct ClassOf;
template <class Class, class Function> struct ClassOf<Function Class::*> { using Type = Class; };
// The class named by a pointer to a member handler; the map's own class derives from it.
template <auto Handler> using HandlerClass = typename ClassOf<decltype(Handler)>::Type;

template <auto Handler> HandlerClass<Handler>& Target(CCmdTarget& target) {
    return static_cast<HandlerClass<Handler>&>(target);
}

} // namespace MessageMapThunk

// void Handler(WPARAM, LPARAM): a message posted to a thread.
template <auto Handler> constexpr MessageMapEntry ThreadMessageEntry(UINT message) {
    return {message, 0, [](CCmdTarget& target, WPARAM wParam, LPARAM lParam) -> LRESULT {
                (MessageMapThunk::Target<Handler>(target).*Handler)(wParam, lParam);
                return 0;
            }};
}

// LRESULT Handler(WPARAM, LPARAM): a message to a window, with its result.
template <auto Handler> constexpr MessageMapEntry MessageEntry(UINT message) {
    return {message, 0, [](CCmdTarget& target, WPARAM wParam, LPARAM lParam) -> LRESULT {
                return (MessageMapThunk::Target<Handler>(target).*Handler)(wParam, lParam);
            }};
}

// void Handler(): WM_COMMAND from the control or menu item `id`.
template <auto Handler> constexpr MessageMapEntry CommandEntry(UINT id) {
    return {WM_COMMAND, id, [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {
                (MessageMapThunk::Target<Handler>(target).*Handler)();
                return 0;
            }};
}

// Handler(): a message whose parameters carry nothing, such as WM_CLOSE or WM_DESTROY. What the
// handler returns is dropped; the message's result is 0.
template <auto Handler> constexpr MessageMapEntry NotifyEntry(UINT message) {
    return {message, 0, [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {
                (MessageMapThunk::Target<Handler>(target).*Handler)();
                return 0;
            }};
}

// void Handler(UINT_PTR nIDEvent): WM_TIMER.
template <auto Handler> constexpr MessageMapEntry TimerEntry() {
    return {WM_TIMER, 0, [](CCmdTarget& target, WPARAM wParam, LPARAM) -> LRESULT {
                (MessageMapThunk::Target<Handler>(target).*Handler)(wParam);
                return 0;
            }};
}

// In the class body. Leaves the body in protected access.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const MessageMap* GetThisMessageMap();                                                  \
    const MessageMap* GetMessageMap() const override {                                             \
        return GetThisMessageMap();                                                                \
    }

// In the source file:
//   BEGIN_MESSAGE_MAP(CMyThread, CWinThread)
//       ON_THREAD_MESSAGE(WM_MYMESSAGE, OnMyMessage)
//   END_MESSAGE_MAP()
// clang-format off
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const MessageMap* theClass::GetThisMessageMap() {                                              \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static constexpr MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                          \
            MessageMapEntry{0, 0, nullptr}};                                                       \
        static const MessageMap map{TheBaseClass::GetThisMessageMap(), entries};                   \
        return &map;                                                                               \
    }
// clang-format on

#define ON_THREAD_MESSAGE(message, memberFxn) ThreadMessageEntry<&ThisClass::memberFxn>(message),
#define ON_MESSAGE(message, memberFxn) MessageEntry<&ThisClass::memberFxn>(message),
#define ON_MESSAGE_VOID(message, memberFxn) NotifyEntry<&ThisClass::memberFxn>(message),
#define ON_COMMAND(id, memberFxn) CommandEntry<&ThisClass::memberFxn>(id),
#define ON_WM_CLOSE() NotifyEntry<&ThisClass::OnClose>(WM_CLOSE),
#define ON_WM_DESTROY() NotifyEntry<&ThisClass::OnDestroy>(WM_DESTROY),
#define ON_WM_TIMER() TimerEntry<&ThisClass::OnTimer>(),
