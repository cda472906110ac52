/*
 * Gives each CAppFiles test a fresh directory by overriding the executable's path, and holds the
 * exact bytes expected of a newly written settings file.
 */
#pragma once

#include "records/CAppFiles.h"

#include "tests/support/seams/ExecutablePathOverride.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

inline constexpr char kDefaultSettings[] = "[FRAME]\r\nFIRSTHIDEWINDOW=0\r\nALPHAFLG=0\r\n"
                                           "ALPHAVALUE=50\r\nHIDEWINDOWBYONMOUSE=0\r\n";

// The program as if its executable lay in a fresh directory.
class AppFiles : public ::testing::Test {
protected:
    AppFiles() { OverrideExecutablePath(m_dir.Path("pironea").c_str()); }
    ~AppFiles() override { OverrideExecutablePath(nullptr); }

    // Must stay declared before m_settings, whose initialiser calls Path on it.
    TempDir m_dir;
    std::string m_settings = m_dir.Path("appini.ini");
};
