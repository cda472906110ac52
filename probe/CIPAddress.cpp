/*
 * Finds the computer's global address by fetching a check page and cutting the address out of it,
 * and its local address by resolving its own host name. GetGlobalAddress runs FetchPage, then
 * ParseCheckPage, and reports each outcome as a probe code. Exceptions derived from CException
 * become a code or FALSE here and do not reach the caller.
 */
#include "probe/CIPAddress.h"

#include "platform/core/Exceptions.h"
#include "platform/net/NameService.h"
#include "platform/net/WinInet.h"
#include "probe/ParseCheckPage.h"
#include "probe/ProbeResult.h"

namespace {

// Tried in this order; a later one is used only when those before it fail to open.
const char* const kCheckURLs[] = {
    "http://checkip.dyndns.com/cgi-bin/check_ip.cgi",
    "http://checkip.dyndns.org/",
};

const char kAgent[] = "CIPAddress";

constexpr int kPageBufferSize = 1024;
constexpr int kHostNameBufferSize = 256;

} // namespace

CIPAddress::CIPAddress() {
    m_arrURL.RemoveAll();
    for (const char* url : kCheckURLs)
        m_arrURL.Add(url);
    m_strURL.Empty();
}

CIPAddress::~CIPAddress() {
    m_arrURL.RemoveAll();
}

int CIPAddress::GetGlobalAddress(CString& strAddress) {
    CString strPage;
    const int code = FetchPage(strPage);
    // An empty page still returns PROBE_OK with `strAddress` untouched, so that code alone does
    // not prove an address was found.
    if (code != PROBE_OK || strPage.IsEmpty())
        return code;
    try {
        if (ParseCheckPage(strPage, strAddress))
            return code;
    } catch (const CException&) {
    }
    // Reached when the parser returns FALSE or throws; a page that merely holds no address counts
    // as processed and returns PROBE_OK.
    strAddress.Empty();
    return PROBE_PARSE_FAILED;
}

CString CIPAddress::GetSourceURL() const {
    return m_strURL;
}

int CIPAddress::FetchPage(CString& strPage) {
    char page[kPageBufferSize] = {};
    const HINTERNET hInternet =
        InternetOpen(kAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    if (!hInternet)
        return PROBE_NO_SESSION;
    // Declared outside the try block so that the handler can close it if a later step throws.
    HINTERNET hURL = nullptr;
    try {
        for (int i = 0; i < m_arrURL.GetSize() && !hURL; ++i) {
            // Recorded before the attempt, so after a failure it names the last URL tried.
            m_strURL = m_arrURL[i];
            hURL = InternetOpenUrl(hInternet, m_strURL.GetString(), nullptr, static_cast<DWORD>(-1),
                                   INTERNET_FLAG_RELOAD, 0);
        }
        if (hURL) {
            DWORD bytesRead = 0;
            // Reads at most 1023 bytes into the zeroed 1024-byte buffer, so the last byte stays
            // zero and ends the text for "%s".
            InternetReadFile(hURL, page, kPageBufferSize - 1, &bytesRead);
            if (page[0] != '\0')
                strPage.Format("%s", page);
        }
    } catch (const CException&) {
        if (hURL)
            InternetCloseHandle(hURL);
        InternetCloseHandle(hInternet);
        return PROBE_EXCEPTION;
    }
    if (!hURL) {
        InternetCloseHandle(hInternet);
        return PROBE_NO_CONNECTION;
    }
    InternetCloseHandle(hURL);
    InternetCloseHandle(hInternet);
    return PROBE_OK;
}

BOOL CIPAddress::GetLocalAddress(CString& strAddress) {
    char hostName[kHostNameBufferSize] = {};
    try {
        NameService::GetHostName(hostName, kHostNameBufferSize);
        const auto addresses = NameService::ResolveIPv4(hostName);
        if (addresses.empty()) {
            strAddress.Empty();
            return FALSE;
        }
        const IPv4Address& first = addresses.front();
        strAddress.Format("%d.%d.%d.%d", first[0], first[1], first[2], first[3]);
        return TRUE;
    } catch (const CException&) {
        strAddress.Empty();
        return FALSE;
    }
}
