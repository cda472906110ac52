#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinDef.h"

#include <cstddef>
#include <cstdint>

inline constexpr int MAX_HISTORY_LINES = 4096;
// A log line longer than this is taken cut to its first MAX_LOG_LINE_BYTES bytes (never inside
// a character); a line the program writes is a quarter of it at most.
inline constexpr std::size_t MAX_LOG_LINE_BYTES = 4096;
// The log is read no further than its 4097 reads could reach with lines at that length, so a
// start takes the same time and memory whatever the log's size.
inline constexpr std::uint64_t MAX_LOG_READ_BYTES =
    (MAX_HISTORY_LINES + 1) * std::uint64_t{MAX_LOG_LINE_BYTES + 2};

// The change history of the main window and the log file that keeps it: time-stamped lines
// ending in CR LF, newest first, at the log path it is given. An empty path names no file:
// every load and save fails at opening.
class CChangeHistory {
public:
    explicit CChangeHistory(CString logPath);

    // True when either text differs from the last recorded one and is longer than 3 bytes.
    bool IsAddressChange(const CString& global, const CString& local) const;
    // Puts a line for the texts at the top of m_strHistory and counts it; past
    // MAX_HISTORY_LINES the oldest line goes. Control bytes in the texts are recorded as
    // spaces, so a report can never split or forge a line.
    void AppendHistoryLine(const CString& global, const CString& local);
    // Settles what a save cut short left in the log file, then fills `text` from it, counting
    // each line taken, bytes as the file holds them.
    // FALSE when the file cannot be opened. A read fault part-way keeps the lines before it
    // and still returns TRUE, so they are shown and counted. Lines are cut to
    // MAX_LOG_LINE_BYTES, and no more than MAX_LOG_READ_BYTES of the file are read.
    BOOL LoadHistory(CString& text);
    // Replaces the log file's content with `text`; the file keeps its owner, links and
    // attributes, and its old content when this fails. When the last load left lines of the log
    // out of the history (a read fault, an existing log that could not be opened, a line past
    // the reads or the read limit, a line cut to its first bytes, a save cut short that could
    // not be undone), the whole log is first kept
    // as "<log>.1" (or the next free number), once; FALSE, with the log untouched, while that
    // copy cannot be made.
    BOOL SaveHistory(const CString& text);
    // Says once in a run, naming the folder, when a save failed because the log it must keep
    // first could not be copied: until that copy can be made, no change reaches the log.
    void WarnOnceIfHistoryNotKept();

protected:
    CString m_strHistory;
    int m_nHistoryLines = 0;
    CString m_strLastGlobal;
    CString m_strLastLocal;

private:
    void RemoveOldestLine();

    CString m_strLogPath;
    // Set while the log file holds lines that the last load did not take into the history.
    bool m_bKeepLogBeforeSave = false;
    bool m_bKeepingFailed = false;
    bool m_bToldNotKept = false;
};
