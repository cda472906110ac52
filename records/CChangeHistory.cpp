#include "records/CChangeHistory.h"

#include "platform/app/CWinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/files/CStdioFile.h"
#include "platform/files/CTime.h"
#include "platform/files/FileSystem.h"
#include "records/CAppFiles.h"
#include "res/Texts.h"

#include <cerrno>
#include <new>
#include <string>

namespace {

// Lines of this length or shorter are never taken, and texts this short never count.
constexpr int kShortText = 3;

bool Counts(const CString& text, const CString& last) {
    return text.GetLength() > kShortText && text != last;
}

// Control bytes become spaces. None of them can be the second byte of a two-byte character
// (those are 0x40 and above, never 0x7F), so every character stays whole.
std::string OneLine(std::string_view text) {
    std::string line;
    try {
        line.assign(text);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    for (char& byte : line) {
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
            byte = ' ';
    }
    return line;
}

CString FetchLogPath() {
    const auto* app = dynamic_cast<const CAppFiles*>(AfxGetApp());
    return app ? app->GetLogPath() : CString();
}

struct TakenLines {
    std::string text; // CR LF lines
    int count = 0;
    bool whole = true;       // false when a read fault ended the reading
    bool unreadTail = false; // the reads ran out before the end of the file
};

// At most 4097 reads; each line is cut at its first CR or LF and skipped when short.
TakenLines TakeLines(CStdioFile& file) {
    TakenLines taken;
    try {
        CString line;
        int reads = 0;
        for (; reads <= MAX_HISTORY_LINES && file.ReadString(line); ++reads) {
            // Every other byte is kept as the file holds it, zero bytes too: the history text,
            // its control and the saved file all carry bytes with their count, so a loaded
            // line is saved back unchanged.
            std::string_view bytes = line.View();
            bytes = bytes.substr(0, bytes.find_first_of("\r\n"));
            if (static_cast<int>(bytes.size()) <= kShortText)
                continue;
            taken.text.append(bytes).append("\r\n");
            ++taken.count;
        }
        taken.unreadTail = reads > MAX_HISTORY_LINES && !file.AtEnd();
    } catch (const CFileException&) {
        taken.whole = false;
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    return taken;
}

} // namespace

bool CChangeHistory::IsAddressChange(const CString& global, const CString& local) const {
    return Counts(global, m_strLastGlobal) || Counts(local, m_strLastLocal);
}

void CChangeHistory::AppendHistoryLine(const CString& global, const CString& local) {
    CString stamp = CTime::GetCurrentTime().Format("%Y/%m/%d %H:%M:%S");
    CString line;
    line.Format(IDS_HISTORY_LINE_FORMAT, stamp.GetString(), OneLine(global.View()).c_str(),
                OneLine(local.View()).c_str());
    m_strHistory = line + m_strHistory;
    ++m_nHistoryLines;
    if (m_nHistoryLines > MAX_HISTORY_LINES)
        RemoveOldestLine();
}

BOOL CChangeHistory::LoadHistory(CString& text) {
    text.Empty();
    CStdioFile file;
    CFileException error;
    m_bLogHasUnreadTail = false;
    if (!file.Open(FetchLogPath().GetString(), &error)) {
        m_bLogPartlyUnread = error.m_nOsError != ENOENT;
        return FALSE;
    }
    // Guarded until the whole file is read, whatever ends the reading early.
    m_bLogPartlyUnread = true;
    TakenLines taken = TakeLines(file);
    file.Close();
    text = CString(taken.text);
    m_nHistoryLines += taken.count;
    m_bLogPartlyUnread = !taken.whole;
    m_bLogHasUnreadTail = taken.unreadTail;
    return TRUE;
}

BOOL CChangeHistory::SaveHistory(const CString& text) {
    if (m_bLogPartlyUnread)
        return FALSE;
    CString path = FetchLogPath();
    // The history starts from the newest lines of a longer log: the whole log is kept once
    // before the first save shortens it. A log that is gone meanwhile has nothing to keep.
    if (m_bLogHasUnreadTail) {
        if (FileExists(path.GetString()) && !KeepNumberedCopy(path.GetString()))
            return FALSE;
        m_bLogHasUnreadTail = false;
    }
    return ReplaceFileContent(path.GetString(), text.View()) ? TRUE : FALSE;
}

// The last line is the one after the last LF that precedes the text's final CR LF.
void CChangeHistory::RemoveOldestLine() {
    std::string_view text = m_strHistory.View();
    std::string_view head = text.substr(0, text.size() >= 2 ? text.size() - 2 : 0);
    std::size_t lf = head.rfind('\n');
    m_strHistory = lf == std::string_view::npos ? CString() : CString(head.substr(0, lf + 1));
}
