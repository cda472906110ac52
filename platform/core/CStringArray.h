#pragma once

#include "platform/core/CString.h"

#include <vector>

// An ordered list of texts, as the framework's array of strings.
class CStringArray {
public:
    int Add(const CString& text);
    int GetSize() const { return static_cast<int>(m_items.size()); }
    const CString& GetAt(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    const CString& operator[](int index) const { return GetAt(index); }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<CString> m_items;
};
