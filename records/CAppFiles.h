#pragma once

#include "platform/app/CWinApp.h"
#include "platform/core/CString.h"

// The application's two files, both beside its executable: the settings file, on which the
// profile functions work, and the log file of the change history.
// These are the application object's own members, kept in a base of CVelmApp here so that the
// records and their tests need no window.
class CAppFiles : public CWinApp {
public:
    // Names both files, removes what a crash left of their saves, and writes the default
    // settings when the settings file is absent.
    // When either file cannot be written, a message box names the folder and says that
    // settings and history will not be kept.
    // 1 when done; 0 when the settings path could not be allocated (a message box says so)
    // or the executable's location is unknown, with neither path set.
    int SetupFiles();
    CString GetLogPath() const { return m_strLogPath; }
    int ExitInstance() override;

protected:
    CString m_strLogPath;

private:
    BOOL NameSettingsFile(const CString& path);
    void WriteDefaultSettings() const;
    void WarnNothingKept(const CString& directory) const;
};
