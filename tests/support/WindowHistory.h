#pragma once

#include "records/CChangeHistory.h"
#include "worker/CGetIPAddressThread.h"

#include <utility>

// The main window's part in a check cycle, without the window: the worker's report read on
// WM_CHECKDONE and a change recorded; a window with a log then saves it.
class WindowHistory : public CChangeHistory {
public:
    // Without a path there is no log: loads and saves fail.
    explicit WindowHistory(CString logPath = CString()) : CChangeHistory(std::move(logPath)) {}

    // The log's lines, taken as the window takes them when it opens.
    BOOL Load() { return LoadHistory(m_strHistory); }
    BOOL Save() { return SaveHistory(m_strHistory); }

    // True when the report was a change, now recorded.
    bool Handle(const CGetIPAddressThread& worker) {
        if (!worker.m_bReport)
            return false;
        const CString global = worker.m_strGlobalIP;
        const CString local = worker.m_strLocalIP;
        if (!IsAddressChange(global, local))
            return false;
        AppendHistoryLine(global, local);
        m_strLastGlobal = global;
        m_strLastLocal = local;
        ++m_nRecorded;
        return true;
    }
    int Recorded() const { return m_nRecorded; }

private:
    int m_nRecorded = 0;
};
