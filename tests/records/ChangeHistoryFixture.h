#pragma once

#include "tests/records/RecordingHistory.h"

#include "tests/support/seams/FileFault.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

// Lines "<n> log line" for n from `first` to `last`, CR LF each.
inline std::string LogLines(int first, int last) {
    std::string text;
    for (int n = first; n <= last; ++n)
        text += std::to_string(n) + " log line\r\n";
    return text;
}

inline int CountLines(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A history whose log lies in a fresh directory.
class ChangeHistory : public ::testing::Test {
protected:
    ~ChangeHistory() override { FileFault::Disarm(); }

    std::string Log() const { return ReadBytes(m_log); }
    std::string Copy(int number) const { return m_log + "." + std::to_string(number); }

    TempDir m_dir;
    std::string m_log = m_dir.Path("iplogfile.txt");
    RecordingHistory m_history{m_log};
};
