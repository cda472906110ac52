#pragma once

#include "tests/support/seams/FileFault.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// A file test in a fresh folder, with the file fault seam disarmed after each test.
class FileFixture : public ::testing::Test {
protected:
    void TearDown() override { FileFault::Disarm(); }

    TempDir m_dir;
};
