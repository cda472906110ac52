/*
 * Checks KeepNumberedCopy, which saves a file's bytes beside it under the first free name ending
 * in .1, .2 and so on up to .999. Tests work in a fresh folder: they write the log, put obstacles
 * or faults in place, make the call, then compare contents and count folder entries, so that a
 * stray partial file shows up too. Two parameterised suites reuse the same fixture, one for who
 * may read the copy and one for copies that break off part-way. Some cases need the superuser or a
 * small mounted disk.
 */
#include "tests/support/seams/FileFault.h"
#include "platform/files/FileSystem.h"
#include "tests/support/Processes.h"
#include "tests/support/SmallDiskFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/xattr.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every byte value, over several of the pieces in which a copy moves.
std::string ManyPieces() {
    // Since 7 and 256 share no factor, each run of 256 bytes holds every value once. The length is
    // 204807, which is 800 such runs and 7 bytes more, so a copy moving in pieces of any even size
    // ends on a short one.
    std::string bytes;
    for (int i = 0; i < 200 * 1024 + 7; ++i)
        bytes.push_back(static_cast<char>(i * 7 % 256));
    return bytes;
}

class NumberedCopy : public SmallDiskFixture {
protected:
    std::string Copy(int number) const { return m_file + "." + std::to_string(number); }

    // Only the path is set here. The file is absent until a test writes it.
    std::string m_file = m_dir.Path("iplogfile.txt");
    std::string m_content = ManyPieces();
};

TEST_F(NumberedCopy, CopiesByteForByteUnderTheNextNumber) {
    WriteBytes(m_file, m_content);
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    // The log must differ from copy 1 here, because unchanged bytes would not be kept a second
    // time.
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
    // Nothing is created at this path, so the link dangles. A copy opened through it would make
    // the file appear here.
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
    // The mask picks the group and other bits: 0600 gives 0, while a copy made with 0644 would
    // give 044.
    EXPECT_EQ(status.st_mode & 0077, 0u);
}

// A log that stays too long and cannot be replaced is kept at its first start, not again at
// every start after.
TEST_F(NumberedCopy, TheSameBytesAreKeptOnce) {
    WriteBytes(m_file, m_content);
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_EQ(ReadBytes(Copy(1)), m_content);
    // The log and its one copy make two entries.
    EXPECT_EQ(EntryCount(m_dir.Root()), 2u);
}

// A numbered name that is the log itself under a second link holds whatever the log holds
// next: the log is still copied.
TEST_F(NumberedCopy, ALinkToTheFileItselfIsNoCopy) {
    WriteBytes(m_file, m_content);
    // Both names share one inode, so their bytes are equal now, and comparing content alone would
    // take the link for a copy already kept.
    ASSERT_EQ(::link(m_file.c_str(), Copy(1).c_str()), 0);
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_EQ(ReadBytes(Copy(2)), m_content);
}

// A POSIX access ACL as the system stores it in its extended attribute: root may read and
// write, nobody and the group may read, others nothing.
std::string AclLettingNobodyRead() {
    // The explicit length keeps the three zero bytes, at which a plain C string would end.
    std::string acl("\x02\0\0\0", 4);
    // Appends one 8-byte entry: 16-bit tag, 16-bit permissions, 32-bit id, low byte first whatever
    // the host's order. Tag and permissions must fit in one byte, as their high bytes are written
    // as 0. Five entries after the 4-byte header make 44 bytes.
    auto entry = [&acl](unsigned tag, unsigned perm, std::uint32_t id) {
        const unsigned char bytes[] = {
            static_cast<unsigned char>(tag),      0,
            static_cast<unsigned char>(perm),     0,
            static_cast<unsigned char>(id),       static_cast<unsigned char>(id >> 8),
            static_cast<unsigned char>(id >> 16), static_cast<unsigned char>(id >> 24)};
        acl.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    };
    // Fills the id of entries that name no particular user.
    constexpr std::uint32_t kNoId = 0xffffffff;
    entry(0x01, 6, kNoId);   // owner
    entry(0x02, 4, kNobody); // nobody
    entry(0x04, 4, kNoId);   // group
    // The mask caps the named user and the group, so it must include read for nobody's entry to
    // count. Linux also requires a mask once a user is named, and entries in this order of tags.
    entry(0x10, 4, kNoId);   // mask
    entry(0x20, 0, kNoId);   // others
    return acl;
}

struct AccessCase {
    const char* name;
    // Runs after the log is written with mode 0640 and before it is copied, so folder settings
    // reach the copy but not the log.
    void (*prepare)(const std::string& folder, const std::string& file);
};

void PrintTo(const AccessCase& c, std::ostream* out) {
    *out << c.name;
}

class CopyAccess : public NumberedCopy, public ::testing::WithParamInterface<AccessCase> {};

// Whoever may not read the log may not read its copy, whatever the folder gives a new file.
TEST_P(CopyAccess, IsNoWiderThanTheFiles) {
    REQUIRE_SUPERUSER();
    // Others must be able to pass through the folder, or nobody could open neither file and the
    // check would hold for any copy.
    ASSERT_EQ(::chmod(m_dir.Root().c_str(), 0755), 0);
    WriteBytes(m_file, "private");
    ASSERT_EQ(::chmod(m_file.c_str(), 0640), 0);
    GetParam().prepare(m_dir.Root(), m_file);
    ASSERT_TRUE(KeepNumberedCopy(m_file.c_str()));
    std::string file = m_file, copy = Copy(1);
    bool logReadable =
        AsNobody([&file] { return FileExists(file.c_str()) && !ReadBytes(file).empty(); });
    bool copyReadable = AsNobody([&copy] { return !ReadBytes(copy).empty(); });
    // Fails only when the copy is readable and the log is not. A copy narrower than the log
    // passes.
    EXPECT_TRUE(logReadable || !copyReadable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyAccess,
    ::testing::Values(AccessCase{"FolderGivingItsGroup",
                                 [](const std::string& folder, const std::string&) {
                                     ASSERT_EQ(::chown(folder.c_str(), 0, kNoGroup), 0);
                                     // The set-group-ID bit gives new files the folder's group, so
                                     // carrying over 0640 alone would open the copy to a group
                                     // that cannot read the log.
                                     ASSERT_EQ(::chmod(folder.c_str(), 02755), 0);
                                 }},
                      AccessCase{"FolderGivingAnAcl",
                                 [](const std::string& folder, const std::string&) {
                                     std::string acl = AclLettingNobodyRead();
                                     // A default ACL is inherited by files created later in the
                                     // folder, so the copy meets it and the existing log does not.
                                     ASSERT_EQ(::setxattr(folder.c_str(),
                                                          "system.posix_acl_default", acl.data(),
                                                          acl.size(), 0),
                                               0);
                                 }},
                      AccessCase{"LogWithAnAcl",
                                 [](const std::string&, const std::string& file) {
                                     std::string acl = AclLettingNobodyRead();
                                     ASSERT_EQ(::setxattr(file.c_str(), "system.posix_acl_access",
                                                          acl.data(), acl.size(), 0),
                                               0);
                                 }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(NumberedCopy, FailsWhenEveryNumberIsTaken) {
    WriteBytes(m_file, "content");
    // The empty files differ from the log, so none can pass for a copy already kept.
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
    // 102400 of the 204807 bytes go through first, so the fault falls about midway.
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
    // Shows that the log itself fitted, so the failure below comes from the copy: two files of
    // 204807 bytes exceed the 262144 available.
    ASSERT_EQ(ReadBytes(m_file), m_content);
    EXPECT_FALSE(KeepNumberedCopy(m_file.c_str()));
    EXPECT_EQ(EntryCount(m_dir.Root()), 1u);
}

} // namespace
