/*
 * Appends a copy of a text and returns its index, reporting exhausted memory as CMemoryException.
 */
#include "platform/core/CStringArray.h"

#include "platform/core/Exceptions.h"

#include <new>

int CStringArray::Add(const CString& text) {
    try {
        m_items.push_back(text);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    return GetSize() - 1;
}
