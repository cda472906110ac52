#include "platform/files/FileSystem.h"
#include "tests/support/FileFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

// What start-up meets in a log before it reads it, on both systems: what a power cut left of
// an overwrite's journal goes, and whatever else stays as it is, quickly.
namespace {

using namespace std::string_literals;

const std::string kLog = "2026/01/01 00:00:00 :old2\r\n2026/01/01 00:00:00 :old1\r\n";

void PutNumber(std::string& at, std::size_t offset, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i)
        at[offset + i] = static_cast<char>(value >> (8 * i));
}

// A footer as a save writes one (sizes, kept bytes' hash, its own FNV-1a check, magic), whole
// and checked, with whatever sizes it is given.
std::string FooterNaming(std::uint64_t oldSize, std::uint64_t newSize) {
    std::string footer(40, '\0');
    PutNumber(footer, 0, oldSize);
    PutNumber(footer, 8, newSize);
    std::uint64_t check = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < 24; ++i)
        check = (check ^ static_cast<unsigned char>(footer[i])) * 0x100000001b3ull;
    PutNumber(footer, 24, check);
    footer.replace(32, 8, "\x89pirojnl");
    return footer;
}

struct Input {
    const char* name;
    std::string bytes;
    std::string settled;
};

const Input kInputs[] = {
    // A power cut kept the size of the journal's first write but none of its data.
    {"ZerosOfAMarkThatNeverReachedTheDisk", kLog + std::string(24, '\0'), kLog},
    {"AnEmptyLog", "", ""},
    // Zeros that follow no line end are the file's own, however many.
    {"ZerosAfterAnUnendedLine", kLog + "2026" + std::string(4096, '\0'),
     kLog + "2026" + std::string(4096, '\0')},
    {"ALogWithoutAFinalLineEnd", kLog + "2026", kLog + "2026"},
    {"ZeroBytesInsideALine", "2026\0\0\0\0\r\n"s + kLog, "2026\0\0\0\0\r\n"s + kLog},
    // Sizes that no save of this file wrote, the largest would overflow a sum.
    {"AFooterNamingSizesPastTheFile", kLog + FooterNaming(1ull << 62, 1ull << 62),
     kLog + FooterNaming(1ull << 62, 1ull << 62)},
    {"AFooterNamingTheLargestSizes", kLog + FooterNaming(~0ull, ~0ull),
     kLog + FooterNaming(~0ull, ~0ull)},
};

void PrintTo(const Input& input, std::ostream* out) {
    *out << input.name;
}

class StartUpInputs : public FileFixture, public ::testing::WithParamInterface<Input> {};

TEST_P(StartUpInputs, SettleToTheLogAsSaved) {
    const std::string log = m_dir.Path("iplogfile.txt");
    WriteBytes(log, GetParam().bytes);
    RemoveStaleTemporaries(log.c_str());
    EXPECT_EQ(ReadBytes(log), GetParam().settled);
}

INSTANTIATE_TEST_SUITE_P(Logs, StartUpInputs, ::testing::ValuesIn(kInputs),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
