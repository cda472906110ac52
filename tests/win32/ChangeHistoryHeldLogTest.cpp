#include "tests/records/ChangeHistoryFixture.h"

#include "tests/support/TempDir.h"
#include "tests/win32/ExclusiveHold.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An existing log that another program holds, sharing it with no one, while the program
// starts: it cannot be read, so it is kept whole once before the first save replaces it.
TEST_F(ChangeHistory, LogHeldAtStartIsKeptWholeBeforeTheFirstSave) {
    const std::string log = LogLines(1, 20);
    WriteBytes(m_log, log);
    BOOL loaded = TRUE;
    {
        ExclusiveHold hold(m_log);
        ASSERT_TRUE(hold.Held());
        loaded = m_history.Load();
    }
    EXPECT_FALSE(loaded);

    m_history.Record("203.0.113.7", "10.0.0.1");
    EXPECT_EQ(ReadBytes(Copy(1)), log);
    EXPECT_EQ(Log(), m_history.Text());
    EXPECT_EQ(CountLines(Log()), 1);
}

} // namespace
