#pragma once

class CObject;

// What the framework knows of a class at run time: its name, its parent and, for a class
// that supports dynamic creation, how to make a default-constructed object of it.
struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    CObject* (*m_pfnCreateObject)();

    // A new object, or NULL when the class offers no dynamic creation or its constructor
    // failed (memory ran out).
    CObject* CreateObject() const;
};

// Root of the classes that carry a runtime class.
class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;

    static const CRuntimeClass classCObject;
};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)

// In the class body: the class has a runtime class. Leaves the body in public access.
#define DECLARE_DYNAMIC(theClass)                                                                  \
public:                                                                                            \
    static const CRuntimeClass class##theClass;                                                    \
    const CRuntimeClass* GetRuntimeClass() const override;

// In the class body: the class has a runtime class that makes default-constructed objects.
#define DECLARE_DYNCREATE(theClass)                                                                \
    DECLARE_DYNAMIC(theClass)                                                                      \
    static CObject* CreateObject();

// The runtime class is constant-initialised, so it is usable before any static constructor
// has run.
#define IMPLEMENT_RUNTIMECLASS(theClass, baseClass, pfnNew)                                        \
    constinit const CRuntimeClass theClass::class##theClass {                                      \
#theClass, RUNTIME_CLASS(baseClass), pfnNew                                                \
    };                                                                                             \
    const CRuntimeClass* theClass::GetRuntimeClass() const {                                       \
        return RUNTIME_CLASS(theClass);                                                            \
    }

#define IMPLEMENT_DYNAMIC(theClass, baseClass) IMPLEMENT_RUNTIMECLASS(theClass, baseClass, nullptr)

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                                                   \
    CObject* theClass::CreateObject() {                                                            \
        return new theClass;                                                                       \
    }                                                                                              \
    IMPLEMENT_RUNTIMECLASS(theClass, baseClass, theClass::CreateObject)
