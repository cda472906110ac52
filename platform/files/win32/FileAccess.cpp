/*
 * Builds DACLs that stand on their own: one that grants only the user of the process token, and
 * one taken over from another file. Both pass through ProtectedDacl, which keeps the folder's
 * entries out.
 */
#include "platform/files/win32/FileAccess.h"

#include <aclapi.h>

namespace {

bool ReadUser(std::vector<unsigned char>& user) {
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD size = 0;
    // This call is meant to fail and only tells the size, since a SID varies in length; a size
    // still 0 makes the read fail below.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user.resize(size);
    const bool read = size && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    return read;
}

// An inherited entry of the folder would be added again to an unprotected DACL.
bool ProtectedDacl(SECURITY_DESCRIPTOR& descriptor, ACL* dacl) {
    return InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
           SetSecurityDescriptorDacl(&descriptor, TRUE, dacl, FALSE) &&
           SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

} // namespace

OwnerOnlyAccess::OwnerOnlyAccess() {
    if (!ReadUser(m_user))
        return;
    PSID sid = reinterpret_cast<TOKEN_USER*>(m_user.data())->User.Sid;
    // ACCESS_ALLOWED_ACE already counts the first four bytes of the SID, so this is slightly more
    // than enough.
    m_acl.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
    ACL* acl = reinterpret_cast<ACL*>(m_acl.data());
    m_ready = InitializeAcl(acl, static_cast<DWORD>(m_acl.size()), ACL_REVISION) &&
              AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) &&
              ProtectedDacl(m_descriptor, acl);
    // The attributes point to the descriptor, and that to the bytes of m_acl: neither may move
    // while a caller uses them.
    m_attributes = {sizeof m_attributes, &m_descriptor, FALSE};
}

bool GiveAccessOf(const std::wstring& source, const std::wstring& target) {
    ACL* dacl = nullptr;
    PSECURITY_DESCRIPTOR read = nullptr;
    if (GetNamedSecurityInfoW(source.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &read) != ERROR_SUCCESS)
        return false;
    // SetFileSecurityW rather than SetNamedSecurityInfoW: Wine takes a DACL only through it.
    SECURITY_DESCRIPTOR descriptor;
    const bool given =
        ProtectedDacl(descriptor, dacl) &&
        SetFileSecurityW(target.c_str(),
                         DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                         &descriptor);
    // `dacl` points into this block, so it is freed only after the target has its DACL.
    LocalFree(read);
    return given;
}
