#pragma once

#include "platform/core/CString.h"
#include "platform/core/CStringArray.h"
#include "platform/core/WinDef.h"

// The probe of one check cycle: the global address from the first check URL that opens,
// and the local address from the computer's own host name.
class CIPAddress {
public:
    CIPAddress();
    virtual ~CIPAddress();
    CIPAddress(const CIPAddress&) = delete;
    CIPAddress& operator=(const CIPAddress&) = delete;

    // A probe result code; on PROBE_OK `strAddress` may hold the address, on
    // PROBE_PARSE_FAILED it is emptied, otherwise it is untouched.
    int GetGlobalAddress(CString& strAddress);
    // The URL that produced, or failed to produce, the last global address.
    CString GetSourceURL() const;
    // TRUE with the first IPv4 address of the host name in dotted form; FALSE with an
    // empty `strAddress`.
    BOOL GetLocalAddress(CString& strAddress);

private:
    int FetchPage(CString& strPage);

    CStringArray m_arrURL;
    CString m_strURL;
};
