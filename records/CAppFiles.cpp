#include "records/CAppFiles.h"

#include "platform/app/AfxMessageBox.h"
#include "platform/files/ExecutablePath.h"
#include "platform/files/FileSystem.h"
#include "res/Texts.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr char kSettingsFile[] = "appini.ini";
constexpr char kLogFile[] = "iplogfile.txt";
constexpr char kSection[] = "FRAME";
} // namespace

int CAppFiles::SetupFiles() {
    CString directory = GetDirectoryPart(GetExecutablePath());
    // Without a directory both files would land wherever the program was started from.
    if (directory.IsEmpty())
        return 0;
    if (!NameSettingsFile(directory + kSettingsFile)) {
        AfxMessageBox(IDS_OUT_OF_MEMORY, MB_OK);
        return 0;
    }
    if (!FileExists(m_pszProfileName))
        WriteDefaultSettings();
    m_strLogPath = directory + kLogFile;
    // A save cut short by a crash leaves its temporary file, which nothing else removes; the
    // log's are looked at again as it is loaded.
    RemoveStaleTemporaries(m_pszProfileName);
    RemoveStaleTemporaries(m_strLogPath.GetString());
    if (!CanWriteFile(m_pszProfileName) || !CanWriteFile(m_strLogPath.GetString()))
        WarnNothingKept(directory);
    return 1;
}

int CAppFiles::ExitInstance() {
    std::free(m_pszProfileName);
    m_pszProfileName = nullptr;
    return CWinApp::ExitInstance();
}

BOOL CAppFiles::NameSettingsFile(const CString& path) {
    std::free(m_pszProfileName);
    m_pszProfileName =
        static_cast<char*>(std::malloc(static_cast<std::size_t>(path.GetLength()) + 1));
    if (!m_pszProfileName)
        return FALSE;
    std::memcpy(m_pszProfileName, path.GetString(), static_cast<std::size_t>(path.GetLength()) + 1);
    return TRUE;
}

// The program runs on all the same: it works without its files, only keeping nothing.
void CAppFiles::WarnNothingKept(const CString& directory) const {
    CString text;
    text.Format(IDS_FOLDER_NOT_WRITABLE, GetDisplayPath(directory).GetString());
    AfxMessageBox(text.GetString(), MB_OK);
}

// The first write creates the file; the keys keep this order in it.
void CAppFiles::WriteDefaultSettings() const {
    WriteProfileInt(kSection, "FIRSTHIDEWINDOW", 0);
    WriteProfileInt(kSection, "ALPHAFLG", 0);
    WriteProfileInt(kSection, "ALPHAVALUE", 50);
    WriteProfileInt(kSection, "HIDEWINDOWBYONMOUSE", 0);
}
