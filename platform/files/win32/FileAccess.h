#pragma once

#include "platform/core/win32/WindowsApi.h"

#include <string>
#include <vector>

// Who may open a file, through its DACL.

// A DACL that grants the current user alone, and takes nothing from the folder.
class OwnerOnlyAccess {
public:
    OwnerOnlyAccess();
    OwnerOnlyAccess(const OwnerOnlyAccess&) = delete;
    OwnerOnlyAccess& operator=(const OwnerOnlyAccess&) = delete;

    // For CreateFileW; null when the user could not be told.
    SECURITY_ATTRIBUTES* Attributes() { return m_ready ? &m_attributes : nullptr; }

private:
    std::vector<unsigned char> m_user;
    std::vector<unsigned char> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
    bool m_ready = false;
};

// Gives `target` the DACL of `source`, and nothing inherited from its folder besides.
bool GiveAccessOf(const std::wstring& source, const std::wstring& target);
