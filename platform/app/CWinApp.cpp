/*
 * Keeps one process-wide pointer to the application object, set by its constructor, and passes
 * integer settings to the private-profile calls while a settings file is named.
 */
#include "platform/app/CWinApp.h"

#include "platform/files/PrivateProfile.h"

#include <cstdio>
#include <cstdlib>

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() {
    g_app = this;
}

CWinApp::~CWinApp() {
    std::free(m_pszProfileName);
    // An object made later may have taken over g_app, and its pointer must survive this one's end.
    if (g_app == this)
        g_app = nullptr;
}

int CWinApp::GetProfileInt(const char* section, const char* key, int defaultValue) const {
    if (!m_pszProfileName)
        return defaultValue;
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, m_pszProfileName));
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* key, int value) const {
    if (!m_pszProfileName)
        return FALSE;
    // Room for the longest int, -2147483648, which takes 11 characters and a zero byte.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileStringA(section, key, text, m_pszProfileName);
}

CWinApp* AfxGetApp() {
    return g_app;
}
