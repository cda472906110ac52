#include "records/CChangeHistory.h"
#include "tests/records/ChangeHistoryFixture.h"
#include "tests/records/RecordingHistory.h"

#include "platform/app/AfxMessageBox.h"
#include "platform/core/Cp932.h"
#include "platform/files/CTime.h"
#include "tests/support/seams/FileFault.h"
#include "platform/files/FileSystem.h"
#include "res/Texts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr char kGlobalLabel[] = "\x83\x4F\x83\x8D\x81\x5B\x83\x6F\x83\x8B";
constexpr char kLocalLabel[] = "\x83\x8D\x81\x5B\x83\x4A\x83\x8B";
constexpr int kStampLength = 19;

using History = RecordingHistory;

// The line that a report makes, without its time stamp.
std::string LineAfterStamp(std::string_view global, std::string_view local) {
    return " :" + std::string(kGlobalLabel) + std::string(global) + ":" + kLocalLabel +
           std::string(local) + "\r\n";
}

// Lines "<n> log line" CR, then filler bytes to 8192 bytes with the LF: lines that no history
// takes whole, though nothing of them is lost by the cut at the CR.
std::string TailedLines(int first, int last) {
    std::string text;
    for (int n = first; n <= last; ++n) {
        std::string head = std::to_string(n) + " log line\r";
        text += head + std::string(8192 - head.size() - 1, 't') + "\n";
    }
    return text;
}

TEST_F(ChangeHistory, GoldenLine) {
    std::string before(CTime::GetCurrentTime().Format("%Y/%m/%d %H:%M:%S").View());
    m_history.AppendHistoryLine("203.0.113.7", "192.168.1.20");
    std::string after(CTime::GetCurrentTime().Format("%Y/%m/%d %H:%M:%S").View());
    m_history.AppendHistoryLine(IDS_FAILED_PARSE, "");

    std::string text = m_history.Text();
    std::string first = text.substr(kStampLength + LineAfterStamp(IDS_FAILED_PARSE, "").size());
    std::string stamp = first.substr(0, kStampLength);
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)")));
    EXPECT_TRUE(before <= stamp && stamp <= after) << stamp;
    EXPECT_EQ(first.substr(kStampLength), LineAfterStamp("203.0.113.7", "192.168.1.20"));
    EXPECT_EQ(text.substr(kStampLength, text.size() - first.size() - kStampLength),
              LineAfterStamp(IDS_FAILED_PARSE, ""));
    EXPECT_EQ(m_history.m_nHistoryLines, 2);
}

struct ChangeCase {
    const char* name;
    const char* lastGlobal;
    const char* lastLocal;
    const char* global;
    const char* local;
    bool expected;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

class ChangeRule : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeRule, Decides) {
    const ChangeCase& c = GetParam();
    History history("");
    history.m_strLastGlobal = c.lastGlobal;
    history.m_strLastLocal = c.lastLocal;
    EXPECT_EQ(history.IsAddressChange(c.global, c.local), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeRule,
    ::testing::Values(
        ChangeCase{"FirstReport", "", "", "203.0.113.7", "192.168.1.20", true},
        ChangeCase{"SameTexts", "203.0.113.7", "10.0.0.1", "203.0.113.7", "10.0.0.1", false},
        ChangeCase{"GlobalLost", "203.0.113.7", "10.0.0.1", "", "10.0.0.1", false},
        ChangeCase{"LocalChangedGlobalEmpty", "203.0.113.7", "10.0.0.1", "", "10.0.0.2", true},
        ChangeCase{"SameFailureTwice", IDS_FAILED_PARSE, "10.0.0.1", IDS_FAILED_PARSE, "10.0.0.1",
                   false},
        ChangeCase{"AddressAfterFailure", IDS_FAILED_PARSE, "10.0.0.1", "203.0.113.7", "10.0.0.1",
                   true},
        ChangeCase{"FailureAfterAddress", "203.0.113.7", "10.0.0.1", IDS_FAILED_OTHER, "10.0.0.1",
                   true},
        ChangeCase{"ThreeBytes", "", "", "1.2", "", false},
        ChangeCase{"FourBytes", "", "", "", "1.2.", true},
        ChangeCase{"NoCaseFolding", "abcd", "", "ABCD", "", true}),
    [](const auto& param) { return std::string(param.param.name); });

// From an empty log, the 4097th change removes the oldest line; the log holds the same lines.
TEST_F(ChangeHistory, CapAtTheChangeAfter4096) {
    for (int n = 1; n <= MAX_HISTORY_LINES + 1; ++n)
        m_history.AppendHistoryLine("203.0.113.7", ("10.0." + std::to_string(n)).c_str());
    std::string text = m_history.Text();
    EXPECT_EQ(m_history.m_nHistoryLines, MAX_HISTORY_LINES + 1);
    EXPECT_EQ(CountLines(text), MAX_HISTORY_LINES);
    EXPECT_TRUE(text.ends_with(LineAfterStamp("203.0.113.7", "10.0.2")));
    EXPECT_TRUE(text.starts_with(text.substr(0, kStampLength) +
                                 LineAfterStamp("203.0.113.7", "10.0.4097")));
    EXPECT_TRUE(m_history.SaveHistory(m_history.m_strHistory));
    EXPECT_EQ(Log(), text);
}

// A log of 4096 lines stays at 4096; of 5000, 4097 lines are taken and kept.
TEST_F(ChangeHistory, LongLogsAtStart) {
    for (int lines : {MAX_HISTORY_LINES, 5000}) {
        WriteBytes(m_log, LogLines(1, lines));
        History history(m_log);
        EXPECT_TRUE(history.Load());
        int taken = std::min(lines, MAX_HISTORY_LINES + 1);
        EXPECT_EQ(history.m_nHistoryLines, taken);
        EXPECT_EQ(history.Text(), LogLines(1, taken));
        history.AppendHistoryLine("203.0.113.7", "10.0.0.1");
        EXPECT_EQ(CountLines(history.Text()), taken);
        EXPECT_TRUE(history.Text().ends_with(LogLines(taken - 1, taken - 1)));
    }
}

struct LongLogCase {
    const char* name;
    std::string log;
    std::vector<std::string> earlierCopies; // as "<log>.1", "<log>.2", ...
    bool copied;
    std::string oldLinesKept; // after two recorded changes
};

void PrintTo(const LongLogCase& c, std::ostream* out) {
    *out << c.name;
}

class LongLogs : public ChangeHistory, public ::testing::WithParamInterface<LongLogCase> {};

// Lines past the reader's 4097 reads are in no history: the log is kept whole, once, under
// the next free number before the first save shortens it. Earlier copies stay as they are.
TEST_P(LongLogs, AreKeptWholeOnceBeforeTheFirstSave) {
    const LongLogCase& c = GetParam();
    WriteBytes(m_log, c.log);
    int number = 1;
    for (const std::string& copy : c.earlierCopies)
        WriteBytes(Copy(number++), copy);
    ASSERT_TRUE(m_history.Load());
    m_history.Record("203.0.113.7", "10.0.0.1");
    m_history.Record("203.0.113.7", "10.0.0.2");

    EXPECT_EQ(Log(), m_history.Text());
    EXPECT_TRUE(Log().ends_with(c.oldLinesKept));
    EXPECT_EQ(CountLines(Log()), 2 + CountLines(c.oldLinesKept));
    for (int earlier = 1; earlier < number; ++earlier)
        EXPECT_EQ(ReadBytes(Copy(earlier)), c.earlierCopies[earlier - 1]);
    if (c.copied) {
        EXPECT_EQ(ReadBytes(Copy(number)), c.log);
        ++number;
    }
    EXPECT_FALSE(FileExists(Copy(number).c_str()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongLogs,
    ::testing::Values(
        LongLogCase{"FiveThousandLines", LogLines(1, 5000), {}, true, LogLines(1, 4095)},
        LongLogCase{
            "EarlierCopyKept", LogLines(1, 5000), {"older copy\r\n"}, true, LogLines(1, 4095)},
        LongLogCase{"Exactly4097Lines", LogLines(1, 4097), {}, false, LogLines(1, 4095)},
        LongLogCase{"Exactly4097LinesNoFinalEnd",
                    LogLines(1, 4097).substr(0, LogLines(1, 4097).size() - 2),
                    {},
                    false,
                    LogLines(1, 4095)},
        // Blank lines use up the reads: the one line of the log is past them.
        LongLogCase{"LineAfter4097Reads",
                    std::string(MAX_HISTORY_LINES + 1, '\n') + "late\n",
                    {},
                    true,
                    ""},
        // A line longer than the reader takes is kept whole beside the log.
        LongLogCase{
            "LineLongerThanTaken",
            LogLines(1, 1) + std::string(MAX_LOG_LINE_BYTES + 1, 'x') + "\n" + LogLines(2, 2),
            {},
            true,
            LogLines(1, 1) + std::string(MAX_LOG_LINE_BYTES, 'x') + "\r\n" + LogLines(2, 2)},
        // Cut at its CR within the length taken, a long line loses nothing that is not dropped
        // anyway.
        LongLogCase{"LongLineCutAtItsCr", TailedLines(1, 2), {}, false, LogLines(1, 2)},
        // The reader stops at its byte limit, within a line: what it read is taken, and the
        // whole log kept.
        LongLogCase{"LogPastTheReadLimit",
                    TailedLines(1, 3000),
                    {},
                    true,
                    LogLines(1, static_cast<int>(MAX_LOG_READ_BYTES / 8192) + 1)},
        // Past the reads only lines that no history would take: nothing to keep.
        LongLogCase{"OnlyShortLinesPastTheReads",
                    LogLines(1, 4097) + "\r\n\n" + "abc\r\n" + "ab\rcdef\n",
                    {},
                    false,
                    LogLines(1, 4095)}),
    [](const auto& param) { return std::string(param.param.name); });

std::vector<std::string> g_shown;

int KeepShown(const char* text, const char*) {
    g_shown.emplace_back(text);
    return 1;
}

// A full disk at the copy: the save fails, the user is told once, naming the folder, and the
// log stays whole until a save with room.
TEST_F(ChangeHistory, LongLogCopyFailingLeavesTheLogForTheNextSave) {
    std::string log = LogLines(1, 5000);
    WriteBytes(m_log, log);
    ASSERT_TRUE(m_history.Load());
    m_history.AppendHistoryLine("203.0.113.7", "10.0.0.1");
    g_shown.clear();
    AfxSetMessageBoxShow(&KeepShown);
    m_history.WarnOnceIfHistoryNotKept();
    EXPECT_TRUE(g_shown.empty());
    FileFault::FailWritesAfter(log.size() / 2);
    EXPECT_FALSE(m_history.SaveHistory(m_history.m_strHistory));
    EXPECT_FALSE(m_history.SaveHistory(m_history.m_strHistory));
    FileFault::Disarm();
    m_history.WarnOnceIfHistoryNotKept();
    m_history.WarnOnceIfHistoryNotKept();
    AfxSetMessageBoxShow(nullptr);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0], *Cp932::FromUtf8(m_dir.Root() + "/\r\nこのフォルダに履歴ファイルの控えを"
                                                          "作れないため、履歴を保存できません。"));
    EXPECT_EQ(Log(), log);
    EXPECT_FALSE(FileExists(Copy(1).c_str()));

    EXPECT_TRUE(m_history.SaveHistory(m_history.m_strHistory));
    EXPECT_EQ(ReadBytes(Copy(1)), log);
    EXPECT_EQ(Log(), m_history.Text());
}

// Once the long log is gone there is nothing to keep, and saving goes on.
TEST_F(ChangeHistory, LongLogRemovedBeforeTheFirstSave) {
    WriteBytes(m_log, LogLines(1, 5000));
    ASSERT_TRUE(m_history.Load());
    std::filesystem::remove(m_log);
    m_history.Record("203.0.113.7", "10.0.0.1");
    EXPECT_EQ(Log(), m_history.Text());
    EXPECT_FALSE(FileExists(Copy(1).c_str()));
}

struct LoadCase {
    const char* name;
    std::string file;
    std::string history;
    int lines;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadedLines : public ChangeHistory, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadedLines, AreTakenAsTheReaderSays) {
    WriteBytes(m_log, GetParam().file);
    EXPECT_TRUE(m_history.Load());
    EXPECT_EQ(m_history.Text(), GetParam().history);
    EXPECT_EQ(m_history.m_nHistoryLines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadedLines,
    ::testing::Values(LoadCase{"Empty", "", "", 0},
                      LoadCase{"LfEndsAndNoFinalEnd", "first\nsecond", "first\r\nsecond\r\n", 2},
                      LoadCase{"CrInsideALine", "head\rtail\r\nnext\r\n", "head\r\nnext\r\n", 2},
                      LoadCase{"ThreeBytesDroppedFourTaken", "abc\r\nabcd\r\n\r\n", "abcd\r\n", 1},
                      // Blank lines use up reads: the line after 4097 of them is never read.
                      LoadCase{"BlankLinesCountAsReads",
                               std::string(MAX_HISTORY_LINES + 1, '\n') + "late\n", "", 0},
                      // Every byte of a line is taken as it is, zero and control bytes too.
                      LoadCase{"GarbageBytes",
                               std::string("\x00\x01\x83\x40\x7f\xff\x1f\t\x1b x", 11) + "\n",
                               std::string("\x00\x01\x83\x40\x7f\xff\x1f\t\x1b x\r\n", 13), 1},
                      // Cut to its first bytes, never inside a character.
                      LoadCase{"HugeLine", std::string(10 << 20, '7') + "\n" + "next\n",
                               std::string(MAX_LOG_LINE_BYTES, '7') + "\r\nnext\r\n", 2},
                      LoadCase{"HugeLineCutBeforeACharacter",
                               std::string(MAX_LOG_LINE_BYTES - 1, '7') + "\x83\x40" + "\n",
                               std::string(MAX_LOG_LINE_BYTES - 1, '7') + "\r\n", 1}),
    [](const auto& param) { return std::string(param.param.name); });

// After a restart the log reads back to the same history, every line ending in CR LF. An old
// line is saved back byte for byte, with its tab and escape bytes.
TEST_F(ChangeHistory, RestartReadsBackTheSavedHistory) {
    WriteBytes(m_log, "old\tline \x1b[1m\n");
    ASSERT_TRUE(m_history.Load());
    m_history.Record("203.0.113.7", "192.168.1.20");
    m_history.Record(IDS_FAILED_NO_CONNECTION, "192.168.1.20");
    EXPECT_EQ(Log(), m_history.Text());
    EXPECT_TRUE(Log().ends_with("old\tline \x1b[1m\r\n"));

    History restarted(m_log);
    EXPECT_TRUE(restarted.Load());
    EXPECT_EQ(restarted.Text(), m_history.Text());
    EXPECT_EQ(restarted.m_nHistoryLines, 3);
}

TEST_F(ChangeHistory, AbsentLogLoadsEmptyAndIsCreatedAtTheFirstChange) {
    EXPECT_FALSE(m_history.Load());
    EXPECT_EQ(m_history.m_nHistoryLines, 0);
    m_history.Record("203.0.113.7", "192.168.1.20");
    EXPECT_EQ(Log(), m_history.Text());
}

TEST_F(ChangeHistory, ShorterHistoryLeavesNoOldBytes) {
    WriteBytes(m_log, LogLines(1, 100));
    EXPECT_TRUE(m_history.SaveHistory("short line\r\n"));
    EXPECT_EQ(Log(), "short line\r\n");
}

// Every save fails while the log is read-only; the history goes on growing.
TEST_F(ChangeHistory, ReadOnlyLog) {
    WriteBytes(m_log, "old line\r\n");
    std::filesystem::permissions(m_log, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
    ASSERT_TRUE(m_history.Load());
    for (const char* local : {"10.0.0.1", "10.0.0.2"}) {
        m_history.AppendHistoryLine("203.0.113.7", local);
        EXPECT_FALSE(m_history.SaveHistory(m_history.m_strHistory));
    }
    EXPECT_EQ(m_history.m_nHistoryLines, 3);
    EXPECT_EQ(Log(), "old line\r\n");
}

TEST_F(ChangeHistory, SaveFailingMidWriteKeepsThePreviousLog) {
    std::string previous = LogLines(1, 50);
    WriteBytes(m_log, previous);
    FileFault::FailWritesAfter(100);
    EXPECT_FALSE(m_history.SaveHistory(LogLines(1, 80).c_str()));
    EXPECT_EQ(Log(), previous);
    FileFault::Disarm();
    EXPECT_TRUE(m_history.SaveHistory("next line\r\n"));
    EXPECT_EQ(Log(), "next line\r\n");
}

// A check page can put CR LF between its label and the address: still one line.
TEST_F(ChangeHistory, PageBorneLineBreaksStayInOneLine) {
    m_history.Record("ADDRESS\r\n203.0.113.7", "\n192.168.1.20\t");
    std::string text = m_history.Text();
    EXPECT_EQ(CountLines(text), 1);
    EXPECT_EQ(text.substr(kStampLength), LineAfterStamp("ADDRESS  203.0.113.7", " 192.168.1.20 "));
    EXPECT_EQ(m_history.m_strLastGlobal.View(), "ADDRESS\r\n203.0.113.7");
    History restarted(m_log);
    restarted.Load();
    EXPECT_EQ(restarted.Text(), text);
    EXPECT_EQ(restarted.m_nHistoryLines, 1);
}

// A read fault part-way: the lines before it are kept, shown and counted; the whole log is
// kept as a copy before the first save, and saving goes on.
TEST_F(ChangeHistory, LoadFailingPartWayDestroysNoLine) {
    std::string log = LogLines(1, 1000);
    WriteBytes(m_log, log);
    FileFault::FailReadsAfter(LogLines(1, 10).size() + 3);
    EXPECT_TRUE(m_history.Load());
    FileFault::Disarm();
    EXPECT_EQ(m_history.Text(), LogLines(1, 10));
    EXPECT_EQ(m_history.m_nHistoryLines, 10);
    m_history.Record("203.0.113.7", "10.0.0.1");
    EXPECT_EQ(ReadBytes(Copy(1)), log);
    EXPECT_EQ(Log(), m_history.Text());
    m_history.Record("203.0.113.7", "10.0.0.2");
    EXPECT_EQ(Log(), m_history.Text());
    EXPECT_EQ(CountLines(Log()), 12);
    EXPECT_FALSE(FileExists(Copy(2).c_str()));
}

// As when the program's files could not be set up.
TEST(ChangeHistoryWithoutLogPath, LoadAndSaveFail) {
    History history("");
    EXPECT_FALSE(history.Load());
    EXPECT_FALSE(history.SaveHistory("line\r\n"));
}

} // namespace
