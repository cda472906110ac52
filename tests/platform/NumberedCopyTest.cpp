#include "platform/files/FileFault.h"
#include "platform/files/FileSystem.h"
#include "tests/support/SmallDiskFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every byte value, over several of the pieces in which a copy moves.
std::string ManyPieces() {
    std::string bytes;
    for (int i = 0; i < 200 * 1024 + 7; ++i)
        bytes.push_back(static_cast<char>(i * 7 % 256));
    return bytes;
}

class NumberedCopy : public SmallDiskFixture {
protected:
    std::string Copy(int number) const { return m_file + "." + std::to_string(number); }

    std::string m_file = m_dir.Path("iplogfile.txt");
    std::string m_content = ManyPieces();
};

TEST_F(NumberedCopy, CopiesByteForByteUnderTheNextNumber) {
    WriteBytes(m_file, m_content);
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    WriteBytes(m_file, "changed");
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_EQ(ReadBytes(Copy(1)), m_content);
    EXPECT_EQ(ReadBytes(Copy(2)), "changed");
    EXPECT_EQ(ReadBytes(m_file), "changed");
}

// Names already in use are skipped whatever they are, and a link is never followed.
TEST_F(NumberedCopy, NeverTakesAnExistingName) {
    WriteBytes(m_file, m_content);
    WriteBytes(Copy(1), "older copy");
    ::mkdir(Copy(2).c_str(), 0700);
    std::string elsewhere = m_dir.Path("elsewhere");
    ::symlink(elsewhere.c_str(), Copy(3).c_str());
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_EQ(ReadBytes(Copy(1)), "older copy");
    EXPECT_FALSE(FileExists(elsewhere.c_str()));
    EXPECT_EQ(ReadBytes(Copy(4)), m_content);
}

TEST_F(NumberedCopy, KeepsTheFilesReadAccess) {
    WriteBytes(m_file, "private");
    ::chmod(m_file.c_str(), 0600);
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    struct stat status;
    ASSERT_EQ(::stat(Copy(1).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0077, 0u);
}

TEST_F(NumberedCopy, FailsWhenEveryNumberIsTaken) {
    WriteBytes(m_file, "content");
    for (int number = 1; number <= 999; ++number)
        WriteBytes(Copy(number), "");
    EXPECT_FALSE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_FALSE(FileExists(Copy(1000).c_str()));
}

struct FailureCase {
    const char* name;
    void (*arm)(std::size_t bytes);
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class FailingCopy : public NumberedCopy, public ::testing::WithParamInterface<FailureCase> {};

// A copy that fails part-way leaves nothing behind and the file as it was.
TEST_P(FailingCopy, LeavesNoCopy) {
    WriteBytes(m_file, m_content);
    GetParam().arm(100 * 1024);
    EXPECT_FALSE(KeepNumberedCopy(m_file.c_str()));
    FileFault::Disarm();
    EXPECT_EQ(ReadBytes(m_file), m_content);
    EXPECT_EQ(EntryCount(m_dir.Root()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingCopy,
                         ::testing::Values(FailureCase{"WriteFault", FileFault::FailWritesAfter},
                                           FailureCase{"ReadFault", FileFault::FailReadsAfter}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(NumberedCopy, AbsentFileOrNoPathFails) {
    EXPECT_FALSE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_FALSE(KeepNumberedCopy(""));
    EXPECT_FALSE(KeepNumberedCopy(nullptr));
    EXPECT_EQ(EntryCount(m_dir.Root()), 0u);
}

TEST_F(NumberedCopy, FullDiskLeavesNoCopy) {
    if (!MountSmallDisk("256k"))
        CANNOT_RUN_HERE("cannot mount a tmpfs here");
    WriteBytes(m_file, m_content);
    ASSERT_EQ(ReadBytes(m_file), m_content);
    EXPECT_FALSE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_EQ(EntryCount(m_dir.Root()), 1u);
}

} // namespace
