/*
 * Checks how CAppFiles places, creates, reads and changes its settings file beside the executable.
 * Tests prepare the file's bytes first, then call SetupFiles, since that call sets the paths that
 * the profile reads and writes depend on. Expectations compare whole file contents, so an extra or
 * reordered key fails too.
 */
#include "tests/records/AppFilesFixture.h"

#include "tests/support/FileIdentity.h"
#include "tests/support/seams/ExecutablePathOverride.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST_F(AppFiles, FirstRunWritesTheDefaultsInOrder) {
    CAppFiles app;
    EXPECT_EQ(app.SetupFiles(), 1);
    EXPECT_EQ(ReadBytes(m_settings), kDefaultSettings);
    EXPECT_STREQ(app.m_pszProfileName, m_settings.c_str());
    EXPECT_EQ(app.GetLogPath().View(), m_dir.Path("iplogfile.txt"));
    // The fallback passed is 7, so getting 0 shows that the value came from the file.
    EXPECT_EQ(app.GetProfileInt("FRAME", "FIRSTHIDEWINDOW", 7), 0);
}

// A later start writes nothing, even with keys edited or missing; a click writes its key only.
TEST_F(AppFiles, LaterRunsLeaveTheFileAlone) {
    std::string edited = "[FRAME]\r\nFIRSTHIDEWINDOW=0\r\nALPHAVALUE=80\r\n";
    WriteBytes(m_settings, edited);
    // Equal bytes alone would not reveal a file rewritten with the same content, so the identity
    // is compared as well; the non-zero check stops two zeros from passing as a match.
    const auto before = FileIdentity(m_settings);
    ASSERT_NE(before, 0u);
    CAppFiles app;
    EXPECT_EQ(app.SetupFiles(), 1);
    EXPECT_EQ(ReadBytes(m_settings), edited);
    EXPECT_EQ(FileIdentity(m_settings), before);

    EXPECT_TRUE(app.WriteProfileInt("FRAME", "FIRSTHIDEWINDOW", 1));
    EXPECT_EQ(ReadBytes(m_settings), "[FRAME]\r\nFIRSTHIDEWINDOW=1\r\nALPHAVALUE=80\r\n");
    EXPECT_EQ(app.GetProfileInt("FRAME", "FIRSTHIDEWINDOW", 0), 1);
}

// An existing file of zero bytes does not count as missing, so the defaults are not written; the
// first write then creates both the section and its key.
TEST_F(AppFiles, EmptyFileStaysEmptyUntilTheFirstWrite) {
    WriteBytes(m_settings, "");
    CAppFiles app;
    app.SetupFiles();
    EXPECT_EQ(ReadBytes(m_settings), "");
    EXPECT_EQ(app.GetProfileInt("FRAME", "FIRSTHIDEWINDOW", 0), 0);
    app.WriteProfileInt("FRAME", "FIRSTHIDEWINDOW", 1);
    EXPECT_EQ(ReadBytes(m_settings), "[FRAME]\r\nFIRSTHIDEWINDOW=1\r\n");
}

// Only the exact result 1 starts the window hidden.
TEST_F(AppFiles, HideSettingValues) {
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"2", 2}, {"-1", -1}, {"text", 0}};
    for (const auto& [value, expected] : cases) {
        WriteBytes(m_settings, std::string("[FRAME]\r\nFIRSTHIDEWINDOW=") + value + "\r\n");
        CAppFiles app;
        app.SetupFiles();
        EXPECT_EQ(app.GetProfileInt("FRAME", "FIRSTHIDEWINDOW", 0), expected) << value;
    }
}

TEST_F(AppFiles, UnknownExecutableLocationSetsNoPath) {
    // Replaces the path set by the fixture's constructor; the fixture's destructor removes this
    // override too.
    OverrideExecutablePath("");
    CAppFiles app;
    EXPECT_EQ(app.SetupFiles(), 0);
    EXPECT_EQ(app.m_pszProfileName, nullptr);
    EXPECT_TRUE(app.GetLogPath().IsEmpty());
    // With no settings path, a read returns the fallback it was given and a write reports failure.
    EXPECT_EQ(app.GetProfileInt("FRAME", "FIRSTHIDEWINDOW", 0), 0);
    EXPECT_FALSE(app.WriteProfileInt("FRAME", "FIRSTHIDEWINDOW", 1));
}

TEST_F(AppFiles, ExitInstanceReleasesTheSettingsPath) {
    CAppFiles app;
    app.SetupFiles();
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(app.m_pszProfileName, nullptr);
    // ExitInstance clears the path but leaves the object registered as the application.
    EXPECT_EQ(AfxGetApp(), &app);
}

} // namespace
