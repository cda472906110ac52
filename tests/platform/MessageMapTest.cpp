/*
 * Checks how a message finds its handler through the map of a class and those of its parents, and
 * how CRuntimeClass describes a class and creates objects of it. The target classes append each
 * logged call to one string, which shows which handler ran and with what arguments. The creation
 * tests use a class whose construction allocates twice, so that a failure can be placed at the
 * object or at its member.
 */
#include "platform/thread/MessageMap.h"

#include "platform/core/CString.h"
#include "tests/support/seams/MemoryFault.h"
#include "platform/thread/CWinThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr UINT WM_BASE_ONLY = WM_APP + 1;
constexpr UINT WM_SHARED = WM_APP + 2;
constexpr UINT WM_QUERY = WM_APP + 3;
// Has no entry in either map, so dispatching it must report FALSE.
constexpr UINT WM_UNMAPPED = WM_APP + 4;
constexpr UINT ID_FIRST = 1001;
constexpr UINT ID_SECOND = 1002;

class CBaseTarget : public CCmdTarget {
public:
    std::string m_strCalls;

protected:
    void OnBaseOnly(WPARAM wParam, LPARAM lParam) { Log("base", wParam, lParam); }
    void OnShared(WPARAM wParam, LPARAM lParam) { Log("base-shared", wParam, lParam); }
    void Log(const char* what, WPARAM wParam, LPARAM lParam) {
        m_strCalls +=
            std::string(what) + "(" + std::to_string(wParam) + "," + std::to_string(lParam) + ")";
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
ON_THREAD_MESSAGE(WM_BASE_ONLY, OnBaseOnly)
ON_THREAD_MESSAGE(WM_SHARED, OnShared)
END_MESSAGE_MAP()

// The handler shapes a window uses, in a class whose map overrides one of its parent's.
class CDerivedTarget : public CBaseTarget {
protected:
    // Not virtual, so it merely hides the parent's OnShared. The map in which the entry is found
    // decides which of the two runs.
    void OnShared(WPARAM wParam, LPARAM lParam) { Log("derived-shared", wParam, lParam); }
    // Returns a value that depends on its argument, so the test can see it passed back: 21 gives
    // 42.
    LRESULT OnQuery(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) * 2; }
    void OnFirst() { m_strCalls += "first"; }
    void OnSecond() { m_strCalls += "second"; }
    void OnTimer(UINT_PTR nIDEvent) { m_strCalls += "timer" + std::to_string(nIDEvent); }
    void OnClose() { m_strCalls += "close"; }
    void OnDestroy() { m_strCalls += "destroy"; }

    DECLARE_MESSAGE_MAP()
};

// The ON_WM entries name no handler; they bind to OnTimer, OnClose and OnDestroy, so those names
// have to stay.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
ON_THREAD_MESSAGE(WM_SHARED, OnShared)
ON_MESSAGE(WM_QUERY, OnQuery)
ON_COMMAND(ID_FIRST, OnFirst)
ON_COMMAND(ID_SECOND, OnSecond)
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(MessageMap, DispatchesToTheNearestClassThatMapsTheMessage) {
    struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        BOOL handled;
        const char* calls;
        // The test presets -1, so -1 here means an unhandled message left the result alone, while
        // a handler that returns nothing yields 0.
        LRESULT result;
    } cases[] = {
        {WM_BASE_ONLY, 3, -4, TRUE, "base(3,-4)", 0}, // from the parent's map
        {WM_SHARED, 5, 6, TRUE, "derived-shared(5,6)", 0},
        {WM_QUERY, 21, 0, TRUE, "", 42},
        {WM_COMMAND, ID_SECOND, 0, TRUE, "second", 0},
        {WM_COMMAND, 0x00010000 | ID_FIRST, 0, TRUE, "first", 0}, // id in the low word
        {WM_COMMAND, 999, 0, FALSE, "", -1},
        {WM_TIMER, 100, 0, TRUE, "timer100", 0},
        {WM_CLOSE, 0, 0, TRUE, "close", 0},
        {WM_DESTROY, 0, 0, TRUE, "destroy", 0},
        {WM_UNMAPPED, 0, 0, FALSE, "", -1},
    };
    for (const auto& c : cases) {
        // A new target for each case, since m_strCalls only grows.
        CDerivedTarget target;
        LRESULT result = -1;
        EXPECT_EQ(target.DispatchToMessageMap(c.message, c.wParam, c.lParam, &result), c.handled)
            << std::hex << c.message;
        EXPECT_EQ(target.m_strCalls, c.calls) << std::hex << c.message;
        EXPECT_EQ(result, c.result) << std::hex << c.message;
    }
}

TEST(MessageMap, AParentObjectDoesNotSeeItsChildrensEntries) {
    CBaseTarget target;
    // A caller that does not want the result may pass null for it.
    EXPECT_TRUE(target.DispatchToMessageMap(WM_SHARED, 1, 2, nullptr));
    EXPECT_EQ(target.m_strCalls, "base-shared(1,2)");
    EXPECT_FALSE(target.DispatchToMessageMap(WM_QUERY, 1, 2, nullptr));
}

class CMadeByName : public CCmdTarget {
    DECLARE_DYNCREATE(CMadeByName)

public:
    // Long enough to allocate: the second allocation of a creation.
    CString m_strValue{"made by its class's name"};
};

IMPLEMENT_DYNCREATE(CMadeByName, CCmdTarget)

TEST(CRuntimeClass, CreatesDefaultConstructedObjectsOfItsClass) {
    const CRuntimeClass* runtimeClass = RUNTIME_CLASS(CMadeByName);
    EXPECT_STREQ(runtimeClass->m_lpszClassName, "CMadeByName");
    EXPECT_EQ(runtimeClass->m_pBaseClass, RUNTIME_CLASS(CCmdTarget));
    // The base pointers form a chain from CMadeByName through CCmdTarget to CObject.
    EXPECT_EQ(runtimeClass->m_pBaseClass->m_pBaseClass, RUNTIME_CLASS(CObject));

    // The caller owns the created object, so the unique_ptr deletes it.
    std::unique_ptr<CObject> object(runtimeClass->CreateObject());
    auto* made = dynamic_cast<CMadeByName*>(object.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), runtimeClass);
    EXPECT_EQ(made->m_strValue.View(), "made by its class's name");
}

TEST(CRuntimeClass, GivesNullWhenTheObjectCannotBeMade) {
    MemoryFault::Arm();
    CObject* object = RUNTIME_CLASS(CMadeByName)->CreateObject();
    // Disarmed before the expectation, so that the test framework's own allocations cannot fail.
    MemoryFault::Disarm();
    EXPECT_EQ(object, nullptr);
    // The object is had, its text is not.
    MemoryFault::FailNthAllocation(2);
    // The first allocation, for the object, succeeds; the second, for m_strValue, throws during
    // construction. CreateObject must turn that into null instead of letting the exception out.
    object = RUNTIME_CLASS(CMadeByName)->CreateObject();
    // Shows that the second allocation was really reached, so the null comes from the text and not
    // from an earlier failure.
    EXPECT_FALSE(MemoryFault::NthAllocationPending());
    MemoryFault::Disarm();
    EXPECT_EQ(object, nullptr);
    // A class without dynamic creation.
    EXPECT_EQ(RUNTIME_CLASS(CWinThread)->CreateObject(), nullptr);
}

} // namespace
