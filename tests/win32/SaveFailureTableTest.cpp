#include "tests/support/seams/FileFault.h"
#include "platform/files/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tests/win32/SaveCallFaults.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

// Every failure a save can meet, at every step of the Windows save: what is loaded after is
// the old log or the new one, byte for byte, never anything else.
namespace {

using Content = std::optional<std::string>;

struct Outcome {
    const char* name;
    DWORD error;
};

const Outcome kOutcomes[] = {
    {"sharing violation", ERROR_SHARING_VIOLATION},
    {"access denied", ERROR_ACCESS_DENIED},
    {"replaced file not removable", ERROR_UNABLE_TO_REMOVE_REPLACED},
    {"replacement not movable, target removed", ERROR_UNABLE_TO_MOVE_REPLACEMENT},
    {"disk full", ERROR_DISK_FULL},
    {"I/O error", ERROR_IO_DEVICE},
    {"target vanishes", SaveCallFaults::kTargetVanishes},
    {"another start-up runs", SaveCallFaults::kStartUpRuns},
};

struct Route {
    const char* name;
    Content old;
    bool hardLink;
};

const Route kRoutes[] = {
    {"rename over an existing log", std::string(3000, 'o') + "\r\n", false},
    {"first log", std::nullopt, false},
    {"in place, hard-linked log", std::string(3000, 'o') + "\r\n", true},
};

const std::string kNew = std::string(2000, 'n') + "\r\n";

Content Load(const std::string& path) {
    std::string bytes;
    return ReadFileBytes(path.c_str(), bytes, SIZE_MAX) == 0 ? Content(bytes) : std::nullopt;
}

class SaveFailureTable : public ::testing::Test {
protected:
    void TearDown() override {
        FileFault::Disarm();
        SaveCallFaults::Disarm();
    }

    void Prepare(const Route& route) {
        DeleteFileA(m_log.c_str());
        DeleteFileA(m_link.c_str());
        if (route.old)
            WriteBytes(m_log, *route.old);
        if (route.hardLink)
            CreateHardLinkA(m_link.c_str(), m_log.c_str(), nullptr);
    }

    // Saves under a fault and tells what is wrong with the outcome; empty when nothing is.
    std::string Check(const Route& route, const std::function<void()>& arm, bool mustBeNew) {
        Prepare(route);
        arm();
        const bool saved = ReplaceFileContent(m_log.c_str(), kNew);
        FileFault::Disarm();
        SaveCallFaults::Disarm();
        RemoveStaleTemporaries(m_log.c_str()); // as the next start does before it reads the log
        const Content loaded = Load(m_log);
        const std::size_t expected = route.hardLink ? 2u : 1u;
        if (loaded != kNew && (mustBeNew || loaded != route.old))
            return loaded ? "neither old nor new (" + std::to_string(loaded->size()) + " bytes)"
                          : "log lost";
        if (saved && loaded != kNew)
            return "reported saved, old content";
        if (EntryCount(m_dir.Root()) != (loaded ? expected : expected - 1))
            return "temporary file left";
        return {};
    }

    TempDir m_dir;
    std::string m_log = m_dir.Path("iplogfile.txt");
    std::string m_link = m_dir.Path("link.txt");
};

TEST_F(SaveFailureTable, EveryOutcomeAtEveryStepLeavesTheOldOrTheNewLog) {
    int cases = 0;
    std::vector<std::string> neither;
    auto record = [&](const Route& route, const std::string& fault, const std::string& problem) {
        ++cases;
        if (!problem.empty())
            neither.push_back(std::string(route.name) + ", " + fault + ": " + problem);
    };
    for (const Route& route : kRoutes) {
        Prepare(route);
        SaveCallFaults::Arm(m_log, 0, 0, false);
        ASSERT_TRUE(ReplaceFileContent(m_log.c_str(), kNew)) << route.name;
        const int steps = SaveCallFaults::Calls();
        // A log removed after that is removed whatever the save did.
        const int settled = SaveCallFaults::LastContentCall();
        SaveCallFaults::Disarm();
        for (int step = 1; step <= steps; ++step)
            for (const Outcome& outcome : kOutcomes)
                for (const bool sticky : {false, true}) {
                    const bool vanishes = outcome.error == SaveCallFaults::kTargetVanishes;
                    if (vanishes && step > settled)
                        continue;
                    record(route,
                           std::string(outcome.name) + " at call " + std::to_string(step) +
                               (sticky ? " and after" : " once"),
                           Check(
                               route,
                               [&] { SaveCallFaults::Arm(m_log, step, outcome.error, sticky); },
                               vanishes && route.old));
                }
        // The removed log's name stays taken a while (by a handle without delete sharing): the
        // new content, its only copy, is not lost with it.
        for (int step = 1; step <= steps; ++step)
            for (const bool sticky : {false, true})
                record(route,
                       "replacement not movable at call " + std::to_string(step) +
                           (sticky ? " and after" : " once") + ", the log's name held",
                       Check(
                           route,
                           [&] {
                               SaveCallFaults::Arm(m_log, step, ERROR_UNABLE_TO_MOVE_REPLACEMENT,
                                                   sticky);
                               SaveCallFaults::FailEvery(SaveCallFaults::Call::kMove,
                                                         ERROR_ACCESS_DENIED, m_log);
                           },
                           false));
        // An overwrite in place writes the content twice: beside the log, then over it.
        for (const std::size_t written : {std::size_t{0}, kNew.size() / 2, kNew.size() - 1,
                                          kNew.size() * 3 / 2, kNew.size() * 2 - 1})
            record(route, "write failing after " + std::to_string(written) + " bytes",
                   Check(
                       route, [&] { FileFault::FailWritesAfter(written); }, false));
    }
    std::cout << "Windows save failure table: " << cases << " cases, " << neither.size()
              << " left neither the old nor the new log\n";
    for (const std::string& line : neither)
        ADD_FAILURE() << line;
}

} // namespace
