#include "tests/support/seams/FileFault.h"
#include "platform/files/PrivateProfile.h"
#include "tests/support/FileFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class PrivateProfile : public FileFixture {
protected:
    int Read(const char* section, const char* key, int defaultValue = 99) {
        return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, m_file.c_str()));
    }
    BOOL Write(const char* section, const char* key, const char* value) {
        return WritePrivateProfileStringA(section, key, value, m_file.c_str());
    }

    std::string m_file = m_dir.Path("appini.ini");
};

struct IntegerCase {
    const char* value;
    int expected;
};

void PrintTo(const IntegerCase& c, std::ostream* out) {
    *out << '"' << c.value << '"';
}

class IntegerReading : public PrivateProfile, public ::testing::WithParamInterface<IntegerCase> {};

// The value is read as an optional sign and the leading decimal digits; an empty value gives
// the default.
TEST_P(IntegerReading, FollowsThePlatformRule) {
    WriteBytes(m_file, std::string("[FRAME]\r\nKEY=") + GetParam().value + "\r\n");
    EXPECT_EQ(Read("FRAME", "KEY"), GetParam().expected);
}

const IntegerCase integerCases[] = {{"1", 1},    {"2", 2},   {"-1", -1},    {"text", 0},
                                    {"+5", 5},   {" 7 ", 7}, {"12abc", 12},
#ifndef _WIN32 // Windows' own call reads it as hexadecimal.
                                    {"0x10", 0},
#endif
                                    {"", 99},    {"  ", 99}};

INSTANTIATE_TEST_SUITE_P(Values, IntegerReading, ::testing::ValuesIn(integerCases));

TEST_F(PrivateProfile, MissingFileSectionOrKeyReadsAsDefault) {
    EXPECT_EQ(Read("FRAME", "KEY"), 99);
    WriteBytes(m_file, "[OTHER]\nKEY=1\n[FRAME]\nELSE=1\n");
    EXPECT_EQ(Read("FRAME", "KEY"), 99);
    EXPECT_EQ(Read("NONE", "KEY"), 99);
}

// LF-only ends read like CR LF; names match whatever their case and surrounding blanks.
TEST_F(PrivateProfile, ReadsLfLinesAndMatchesNamesLoosely) {
    WriteBytes(m_file, "[other]\nKEY=5\n  [ frame ]  \n key = 1\nKEY=3");
    EXPECT_EQ(Read("FRAME", "KEY"), 1);
    EXPECT_EQ(Read("OTHER", "key"), 5);
}

TEST_F(PrivateProfile, FirstWriteCreatesFileAndSection) {
    ASSERT_TRUE(Write("FRAME", "FIRSTHIDEWINDOW", "1"));
    EXPECT_EQ(ReadBytes(m_file), "[FRAME]\r\nFIRSTHIDEWINDOW=1\r\n");
}

#ifndef _WIN32 // Windows' own call rewrites the whole file with CR LF ends.
// Every byte outside the written value stays as it was, LF-only ends and comments included.
TEST_F(PrivateProfile, WriteReplacesInPlaceAndAddsAtTheEndOfTheSection) {
    WriteBytes(m_file, "; mine\n[FRAME]\nA=1\nB=2\n\n[OTHER]\nA=7\n");
    ASSERT_TRUE(Write("FRAME", "A", "-3"));
    ASSERT_TRUE(Write("FRAME", "C", "50"));
    ASSERT_TRUE(Write("NEW", "D", "0"));
    EXPECT_EQ(ReadBytes(m_file),
              "; mine\n[FRAME]\nA=-3\nB=2\nC=50\r\n\n[OTHER]\nA=7\n[NEW]\r\nD=0\r\n");
}
#endif

TEST_F(PrivateProfile, AddsAfterALastLineWithoutLineEnd) {
    WriteBytes(m_file, "[FRAME]\r\nA=1");
    ASSERT_TRUE(Write("FRAME", "B", "2"));
    ASSERT_TRUE(Write("OTHER", "C", "3"));
    EXPECT_EQ(ReadBytes(m_file), "[FRAME]\r\nA=1\r\nB=2\r\n[OTHER]\r\nC=3\r\n");
}

TEST_F(PrivateProfile, RefusesTextsThatWouldBreakTheLayout) {
    WriteBytes(m_file, "[FRAME]\r\nA=1\r\n");
    EXPECT_FALSE(Write("FRAME", "A", "2\r\n[EVIL]"));
    EXPECT_FALSE(Write("FRAME", "A=B", "2"));
    EXPECT_FALSE(Write("FR]AME", "A", "2"));
    EXPECT_FALSE(Write("FRAME", "A", nullptr));
    EXPECT_EQ(ReadBytes(m_file), "[FRAME]\r\nA=1\r\n");
}

#ifndef _WIN32 // Windows' own call reads the file itself, past the layer's fault seam.
// A file that cannot be read is never replaced by one that lacks its content.
TEST_F(PrivateProfile, UnreadableFileIsLeftAlone) {
    WriteBytes(m_file, "[FRAME]\r\nA=1\r\n");
    FileFault::FailReadsAfter(4);
    EXPECT_FALSE(Write("FRAME", "B", "2"));
    FileFault::Disarm();
    EXPECT_EQ(ReadBytes(m_file), "[FRAME]\r\nA=1\r\n");
}
#endif

// A settings file past the size that is read, even a sparse one of gigabytes, reads as
// missing at once and is never rewritten; one at that size is still read and written.
TEST_F(PrivateProfile, OversizedFileIsNeitherReadNorWritten) {
    const std::string head = "[FRAME]\r\nA=1\r\n";
    for (std::uint64_t size : {std::uint64_t{MAX_PROFILE_BYTES} + 1, std::uint64_t{2} << 30}) {
        WriteBytes(m_file, head);
        std::filesystem::resize_file(m_file, size);
        EXPECT_EQ(Read("FRAME", "A"), 99) << size;
        EXPECT_FALSE(Write("FRAME", "A", "2")) << size;
        EXPECT_EQ(std::filesystem::file_size(m_file), size);
        std::string start(head.size(), '\0');
        std::ifstream(m_file, std::ios::binary).read(start.data(), static_cast<long>(start.size()));
        EXPECT_EQ(start, head);
        std::filesystem::remove(m_file);
    }
    WriteBytes(m_file, head + std::string(MAX_PROFILE_BYTES - head.size() - 2, ' ') + "\r\n");
    EXPECT_EQ(Read("FRAME", "A"), 1);
    EXPECT_TRUE(Write("FRAME", "A", "2"));
}

} // namespace
