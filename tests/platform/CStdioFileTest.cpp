#include "platform/files/CStdioFile.h"
#include "platform/files/FileFault.h"
#include "tests/support/FileFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class StdioFile : public FileFixture {
protected:
    std::vector<std::string> ReadAll(std::string_view content) {
        WriteBytes(m_path, content);
        CStdioFile file;
        EXPECT_TRUE(file.Open(m_path.c_str()));
        std::vector<std::string> lines;
        CString line;
        while (file.ReadString(line))
            lines.emplace_back(line.View());
        return lines;
    }

    std::string m_path = m_dir.Path("file.txt");
};

using Lines = std::vector<std::string>;

TEST_F(StdioFile, SplitsAtLfOnly) {
    EXPECT_EQ(ReadAll(""), Lines{});
    EXPECT_EQ(ReadAll("a\r\nb\nc"), (Lines{"a\r", "b", "c"}));
    EXPECT_EQ(ReadAll("x\n\n"), (Lines{"x", ""}));
}

// A line far longer than any buffer, with every byte value but LF, comes back whole.
TEST_F(StdioFile, LongLineOfAnyBytes) {
    std::string garbage;
    for (int i = 0; i < 10 * 1024 * 1024; ++i)
        garbage.push_back(static_cast<char>(i % 256 == '\n' ? 0 : i % 256));
    EXPECT_EQ(ReadAll(garbage + "\nend"), (Lines{garbage, "end"}));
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
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line.View(), "first");
    EXPECT_THROW(file.ReadString(line), CFileException);
}

} // namespace
