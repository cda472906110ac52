#pragma once

#include "platform/core/CString.h"

#include <ctime>

// A moment in time, shown in the machine's local time.
class CTime {
public:
    explicit CTime(std::time_t time) : m_time(time) {}
    static CTime GetCurrentTime();

    // strftime conversions in local time, at most 127 bytes; empty when the local time cannot
    // be formed or the result is empty or too long.
    CString Format(const char* format) const;

private:
    std::time_t m_time;
};
