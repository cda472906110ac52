#include "records/CChangeHistory.h"

#include "platform/app/AfxMessageBox.h"
#include "platform/core/Cp932.h"
#include "platform/core/Exceptions.h"
#include "platform/files/CStdioFile.h"
#include "platform/files/CTime.h"
#include "platform/files/ExecutablePath.h"
#include "platform/files/FileSystem.h"
#include "res/Texts.h"

#include <cerrno>
#include <new>
#include <string>
#include <utility>

namespace {

// Lines of this length or shorter are never taken, and texts this short never count.
constexpr int kShortText = 3;

bool Counts(const CString& text, const CString& last) {
    return text.GetLength() > kShortText && text != last;
}

// A reported text comes from a check page: its control bytes become spaces, so that it can
// never split or forge a line. None of them can be the second byte of a two-byte character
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

// The part of a read line that the history takes: up to its first CR or LF. Every other byte
// is kept as the file holds it, zero bytes too: the history text, its control and the saved
// file all carry bytes with their count, so a loaded line is saved back unchanged.
std::string_view TakenPart(std::string_view line) {
    return line.substr(0, line.find_first_of("\r\n"));
}

bool IsTaken(std::string_view line) {
    return static_cast<int>(TakenPart(line).size()) > kShortText;
}

struct TakenLines {
    std::string text; // CR LF lines
    int count = 0;
    // The file holds a line that is not in `text`: a read fault ended the reading, or a line
    // that would be taken lies past the reads.
    bool linesLeft = false;
};

// Whether any line that would be taken is left in what may be read, or the read limit left
// part of the file unread. Only a line's first bytes tell whether it would be taken.
bool TakenLineLeft(CStdioFile& file) {
    CString line;
    while (file.ReadString(line, kShortText + 1)) {
        if (IsTaken(line.View()))
            return true;
    }
    return file.StoppedAtLimit();
}

// At most 4097 reads; each line is cut at its first CR or LF, skipped when short, and cut to
// MAX_LOG_LINE_BYTES when longer.
TakenLines TakeLines(CStdioFile& file) {
    TakenLines taken;
    try {
        CString line;
        int reads = 0;
        bool cut = false;
        for (; reads <= MAX_HISTORY_LINES && file.ReadString(line, MAX_LOG_LINE_BYTES + 1);
             ++reads) {
            std::string_view part = TakenPart(line.View());
            if (part.size() > MAX_LOG_LINE_BYTES) {
                part = part.substr(0, Cp932::BoundaryAtMost(part, MAX_LOG_LINE_BYTES));
                cut = true;
            }
            if (static_cast<int>(part.size()) <= kShortText)
                continue;
            taken.text.append(part).append("\r\n");
            ++taken.count;
        }
        taken.linesLeft =
            cut || (reads > MAX_HISTORY_LINES ? TakenLineLeft(file) : file.StoppedAtLimit());
    } catch (const CFileException&) {
        taken.linesLeft = true;
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    return taken;
}

// An open that failed for a reason other than absence leaves a file that may hold lines.
bool MayExist(int openError) {
    return openError != ENOENT && openError != ENOTDIR;
}

} // namespace

CChangeHistory::CChangeHistory(CString logPath) : m_strLogPath(std::move(logPath)) {}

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
    // What a save cut short left goes first; what could not go may be read as lines.
    const bool settled = RemoveStaleTemporaries(m_strLogPath.GetString());
    CStdioFile file;
    CFileException error;
    if (!file.Open(m_strLogPath.GetString(), &error)) {
        m_bKeepLogBeforeSave = MayExist(error.m_nOsError);
        return FALSE;
    }
    // Kept until the whole file is read, whatever ends the reading early.
    m_bKeepLogBeforeSave = true;
    file.SetReadLimit(MAX_LOG_READ_BYTES);
    TakenLines taken = TakeLines(file);
    file.Close();
    text = CString(taken.text);
    m_nHistoryLines += taken.count;
    m_bKeepLogBeforeSave = taken.linesLeft || !settled;
    return TRUE;
}

BOOL CChangeHistory::SaveHistory(const CString& text) {
    const char* path = m_strLogPath.GetString();
    // The log holds lines that no history holds: it is kept whole once before the first save
    // replaces it. A log that is gone meanwhile has nothing to keep.
    if (m_bKeepLogBeforeSave) {
        if (FileExists(path) && !KeepNumberedCopy(path)) {
            m_bKeepingFailed = true;
            return FALSE;
        }
        m_bKeepLogBeforeSave = false;
    }
    return ReplaceFileContent(path, text.View()) ? TRUE : FALSE;
}

void CChangeHistory::WarnOnceIfHistoryNotKept() {
    if (!m_bKeepingFailed || m_bToldNotKept)
        return;
    m_bToldNotKept = true;
    CString text;
    text.Format(IDS_HISTORY_NOT_KEPT, GetDisplayPath(GetDirectoryPart(m_strLogPath)).GetString());
    AfxMessageBox(text.GetString(), MB_OK);
}

// The last line is the one after the last LF that precedes the text's final CR LF.
void CChangeHistory::RemoveOldestLine() {
    std::string_view text = m_strHistory.View();
    std::string_view head = text.substr(0, text.size() >= 2 ? text.size() - 2 : 0);
    std::size_t lf = head.rfind('\n');
    m_strHistory = lf == std::string_view::npos ? CString() : CString(head.substr(0, lf + 1));
}
