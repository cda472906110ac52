#include "platform/files/CStdioFile.h"
#include "tests/support/seams/FileFault.h"
#include "tests/support/FileFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class StdioFile : public FileFixture {
protected:
    std::vector<std::string> ReadAll(std::string_view content, std::size_t maxLength = SIZE_MAX,
                                     std::uint64_t readLimit = UINT64_MAX) {
        WriteBytes(m_path, content);
        CStdioFile file;
        EXPECT_TRUE(file.Open(m_path.c_str()));
        file.SetReadLimit(readLimit);
        std::vector<std::string> lines;
        CString line;
        while (file.ReadString(line, maxLength))
            lines.emplace_back(line.View());
        m_bStoppedAtLimit = file.StoppedAtLimit();
        return lines;
    }

    bool m_bStoppedAtLimit = false;

    std::string m_path = m_dir.Path("file.txt");
};

using Lines = std::vector<std::string>;

TEST_F(StdioFile, SplitsAtLfOnly) {
    EXPECT_EQ(ReadAll(""), Lines{});
    EXPECT_EQ(ReadAll("a\r\nb\nc"), (Lines{"a\r", "b", "c"}));
    EXPECT_EQ(ReadAll("x\n\n"), (Lines{"x", ""}));
}

// A line far longer than any buffer, with every byte value but LF, comes back whole when it
// fits, else as its first bytes; the line after it is read all the same.
TEST_F(StdioFile, LongLineOfAnyBytes) {
    std::string garbage;
    for (int i = 0; i < 10 * 1024 * 1024; ++i)
        garbage.push_back(static_cast<char>(i % 256 == '\n' ? 0 : i % 256));
    EXPECT_EQ(ReadAll(garbage + "\nend"), (Lines{garbage, "end"}));
    EXPECT_EQ(ReadAll(garbage + "\nend", 1000), (Lines{garbage.substr(0, 1000), "end"}));
    EXPECT_EQ(ReadAll("abc\nabcd\n", 3), (Lines{"abc", "abc"}));
}

// The read limit ends the file early: a line it cuts comes back as far as it was read, and
// only a file with bytes beyond the limit counts as stopped there.
TEST_F(StdioFile, ReadLimitEndsTheFileEarly) {
    struct Case {
        std::string content;
        std::uint64_t limit;
        Lines lines;
        bool stopped;
    };
    const std::string big(200 * 1024, 'x');
    const Case cases[] = {
        {"ab\ncd\nef", 4, {"ab", "c"}, true},
        {"ab\ncd\n", 6, {"ab", "cd"}, false},
        {"ab\ncd", 6, {"ab", "cd"}, false},
        {"ab\ncd\n", 3, {"ab"}, true},
        {big + "\nnext", 100 * 1024, {big.substr(0, 10)}, true},
        {big + "\nnext", UINT64_MAX, {big.substr(0, 10), "next"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(c.content, 10, c.limit), c.lines) << c.limit;
        EXPECT_EQ(m_bStoppedAtLimit, c.stopped) << c.limit;
    }
}

TEST_F(StdioFile, OpenFailureGivesTheSystemError) {
    CStdioFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(m_path.c_str(), &error));
    EXPECT_EQ(error.m_nOsError, ENOENT);
    std::filesystem::create_directory(m_path);
    EXPECT_FALSE(file.Open(m_path.c_str(), &error));
}

TEST_F(StdioFile, ReadFaultThrowsAfterTheLinesBeforeIt) {
    WriteBytes(m_path, "first\nsecond\n");
    CStdioFile file;
    ASSERT_TRUE(file.Open(m_path.c_str()));
    FileFault::FailReadsAfter(8);
    CString line;
    ASSERT_TRUE(file.ReadString(line, 100));
    EXPECT_EQ(line.View(), "first");
    EXPECT_THROW(file.ReadString(line, 100), CFileException);
}

} // namespace
