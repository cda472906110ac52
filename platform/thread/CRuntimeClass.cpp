/*
 * Holds the root's runtime class, whose null parent ends the chain, and turns a constructor's
 * CException or bad_alloc into a null object.
 */
#include "platform/thread/CRuntimeClass.h"

#include "platform/core/Exceptions.h"

#include <new>

constinit const CRuntimeClass CObject::classCObject{"CObject", nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

CObject* CRuntimeClass::CreateObject() const {
    if (!m_pfnCreateObject)
        return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (const CException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
