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

// Every failure a save can meet, and a stop, at every step of the Windows save, followed
// through the program's cycle: a start, one recorded change saved, a clean exit, a start and
// its load. The first start loads the old log or the new one, byte for byte; the last, the
// change in front of what the first loaded. No line that was on the disk is ever lost, and no
// file of the saves stays behind.
namespace {

using Content = std::optional<std::string>;

std::string Lines(const char* word, int count) {
    std::string text;
    for (int i = count; i > 0; --i)
        text += "2026/01/01 00:00:00 :" + std::string(word) + std::to_string(i) + "\r\n";
    return text;
}

const std::string kOld = Lines("old", 100);
const std::string kNew = "2026/01/02 00:00:00 :new\r\n" + kOld;
const std::string kChange = "2026/01/03 00:00:00 :change\r\n";

struct Outcome {
    const char* name;
    DWORD error;
};

const Outcome kOutcomes[] = {
    {"sharing violation", ERROR_SHARING_VIOLATION},
    {"access denied", ERROR_ACCESS_DENIED},
    {"replaced file not removable", ERROR_UNABLE_TO_REMOVE_REPLACED},
    {"replacement not movable", ERROR_UNABLE_TO_MOVE_REPLACEMENT},
    {"replacement not movable, target removed", SaveCallFaults::kReplacedRemoved},
    {"replacement not movable, target set aside", ERROR_UNABLE_TO_MOVE_REPLACEMENT_2},
    {"disk full", ERROR_DISK_FULL},
    {"I/O error", ERROR_IO_DEVICE},
    {"target vanishes", SaveCallFaults::kTargetVanishes},
    {"another start-up runs", SaveCallFaults::kStartUpRuns},
};

enum class After { Nothing, FailsAgain, Stops };

struct Route {
    const char* name;
    Content old;
    bool hardLink;
};

const Route kRoutes[] = {
    {"rename over an existing log", kOld, false},
    {"first log", std::nullopt, false},
    {"in place, hard-linked log", kOld, true},
};

Content Load(const std::string& path) {
    std::string bytes;
    return ReadFileBytes(path.c_str(), bytes, SIZE_MAX) == 0 ? Content(bytes) : std::nullopt;
}

struct Problem {
    bool lost = false;
    std::string what;
};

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

    // The save under the fault, then the cycle after it.
    Problem Cycle(const Route& route, const std::function<void()>& arm, bool mustBeNew) {
        Prepare(route);
        arm();
        bool saved = false;
        try {
            saved = ReplaceFileContent(m_log.c_str(), kNew);
        } catch (const SaveCallFaults::Stopped&) {
        }
        FileFault::Disarm();
        SaveCallFaults::Disarm();
        RemoveStaleTemporaries(m_log.c_str());
        const Content loaded = Load(m_log);
        const std::string history = loaded.value_or("");
        const bool recorded = ReplaceFileContent(m_log.c_str(), kChange + history);
        RemoveStaleTemporaries(m_log.c_str());
        const Content last = Load(m_log);
        Problem problem;
        problem.lost =
            !last || !last->starts_with(kChange) || !last->ends_with(route.old.value_or(""));
        if (loaded != kNew && (mustBeNew || loaded != route.old))
            problem.what = loaded ? "first start loads neither old nor new (" +
                                        std::to_string(loaded->size()) + " bytes)"
                                  : "first start finds no log";
        else if (saved && loaded != kNew)
            problem.what = "reported saved, first start loads the old content";
        else if (!recorded || last != kChange + history)
            problem.what = "the change after it is not loaded as saved";
        else if (EntryCount(m_dir.Root()) != (route.hardLink ? 2u : 1u))
            problem.what = "a file of the saves left behind";
        else if (problem.lost)
            problem.what = "lines lost";
        return problem;
    }

    TempDir m_dir;
    std::string m_log = m_dir.Path("iplogfile.txt");
    std::string m_link = m_dir.Path("link.txt");
};

std::string Named(const char* fault, int step, After after) {
    static const char* const kAfter[] = {" once", " and after", " then stops"};
    return std::string(fault) + " at call " + std::to_string(step) +
           kAfter[static_cast<int>(after)];
}

TEST_F(SaveFailureTable, EveryOutcomeAndStopAtEveryStepKeepsEveryLineThroughTheNextCycle) {
    std::vector<std::string> faults;
    for (const Route& route : kRoutes) {
        Prepare(route);
        SaveCallFaults::Arm(m_log, 0, 0, false);
        ASSERT_TRUE(ReplaceFileContent(m_log.c_str(), kNew)) << route.name;
        const int steps = SaveCallFaults::Calls();
        // A log removed after that is removed whatever the save did.
        const int settled = SaveCallFaults::LastContentCall();
        SaveCallFaults::Disarm();
        int cases = 0;
        int lost = 0;
        auto record = [&](const std::string& fault, const Problem& problem) {
            ++cases;
            lost += problem.lost;
            if (!problem.what.empty())
                faults.push_back(std::string(route.name) + ", " + fault + ": " + problem.what);
        };
        auto failAt = [&](int step, DWORD error, After after) {
            SaveCallFaults::Arm(m_log, step, error, after == After::FailsAgain);
            if (after == After::Stops)
                SaveCallFaults::StopAt(step + 1);
        };
        for (int step = 1; step <= steps; ++step) {
            record("stop at call " + std::to_string(step), Cycle(
                                                               route,
                                                               [&] {
                                                                   SaveCallFaults::Arm(m_log, 0, 0,
                                                                                       false);
                                                                   SaveCallFaults::StopAt(step);
                                                               },
                                                               false));
            for (const Outcome& outcome : kOutcomes)
                for (const After after : {After::Nothing, After::FailsAgain, After::Stops}) {
                    // What another program removes before the save put anything in its
                    // place is lost to that program, not to the save.
                    const bool vanishes = outcome.error == SaveCallFaults::kTargetVanishes;
                    if (vanishes && (step > settled || after == After::Stops))
                        continue;
                    record(Named(outcome.name, step, after),
                           Cycle(
                               route, [&] { failAt(step, outcome.error, after); },
                               vanishes && route.old));
                }
            // The log's name stays taken a while (by a handle without delete sharing) once it
            // left it: the new content, its only copy, is not lost with it.
            for (const DWORD error : {DWORD{SaveCallFaults::kReplacedRemoved},
                                      DWORD{ERROR_UNABLE_TO_MOVE_REPLACEMENT_2}})
                for (const After after : {After::Nothing, After::FailsAgain, After::Stops})
                    record(Named(error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2
                                     ? "target set aside, the log's name held,"
                                     : "target removed, the log's name held,",
                                 step, after),
                           Cycle(
                               route,
                               [&] {
                                   failAt(step, error, after);
                                   SaveCallFaults::FailEvery(SaveCallFaults::Call::kMove,
                                                             ERROR_ACCESS_DENIED, m_log);
                               },
                               false));
        }
        // An overwrite in place writes the content twice: beside the log, then over it.
        for (const std::size_t written : {std::size_t{0}, kNew.size() / 2, kNew.size() - 1,
                                          kNew.size() * 3 / 2, kNew.size() * 2 - 1})
            record("write failing after " + std::to_string(written) + " bytes",
                   Cycle(
                       route, [&] { FileFault::FailWritesAfter(written); }, false));
        std::cout << "Windows save cycle, " << route.name << ": " << steps << " steps, " << cases
                  << " cases, lost " << lost << "\n";
    }
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

} // namespace
