#pragma once

#include "records/CChangeHistory.h"

#include <string>
#include <string_view>

// The history of a main window without the window, its members open to the tests.
class RecordingHistory : public CChangeHistory {
public:
    explicit RecordingHistory(std::string_view logPath) : CChangeHistory(CString(logPath)) {}

    using CChangeHistory::m_nHistoryLines;
    using CChangeHistory::m_strHistory;
    using CChangeHistory::m_strLastGlobal;
    using CChangeHistory::m_strLastLocal;

    // What the main window does at start.
    BOOL Load() { return LoadHistory(m_strHistory); }
    // What the main window does with a report that counts as a change.
    void Record(const CString& global, const CString& local) {
        AppendHistoryLine(global, local);
        m_strLastGlobal = global;
        m_strLastLocal = local;
        SaveHistory(m_strHistory);
    }
    std::string Text() const { return std::string(m_strHistory.View()); }
};
