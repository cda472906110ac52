#include "tests/support/seams/FileFault.h"
#include "platform/files/FileSystem.h"
#include "tests/support/SaveRoutes.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

// Every save route stopped at every step that changes the disk, as a crash would stop it (also
// inside writes cut into pieces), and failed at every step with a full disk and with an I/O
// error. After each, the program's start-up steps run and the files are read back byte for
// byte: the old content or the new, whole, and the old content whenever the save reported a
// failure.
namespace {

struct Case {
    const Route* route;
    const std::string* content;
    FileFault::StepFault fault;
    bool partWay; // every write in pieces, so that a stop can fall inside one
};

const char* FaultName(FileFault::StepFault fault) {
    switch (fault) {
    case FileFault::StepFault::Stop:
        return "Stop";
    case FileFault::StepFault::NoSpace:
        return "NoSpace";
    case FileFault::StepFault::IoError:
        return "IoError";
    }
    return "";
}

std::string CaseName(const Case& c) {
    return std::string(c.route->name) + (c.content == &kLonger ? "Longer" : "Shorter") +
           FaultName(c.fault) + (c.partWay ? "PartWay" : "");
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << CaseName(c);
}

class SaveCrashPoint : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { FileFault::Disarm(); }

    // The program's start: what a stopped save left is undone, then the files are read.
    // Returns the number of files found torn.
    int CheckAfterStart(Folder& f, const Outcome& outcome, int step) {
        RemoveStaleTemporaries(f.settings.c_str());
        RemoveStaleTemporaries(f.log.c_str());
        const Case& c = GetParam();
        bool settingsCase = c.route->kind == Kind::Settings;
        std::string newBytes = settingsCase ? kSettingsAfter : *c.content;
        std::string oldBytes = settingsCase ? kSettingsBefore : kOld;
        std::string saved = ReadBytes(settingsCase ? f.settings : f.log);
        std::string where = CaseName(c) + " at step " + std::to_string(step);
        int torn = 0;
        auto expect = [&](bool whole, const std::string& what) {
            if (!whole) {
                ++torn;
                ADD_FAILURE() << where << ": " << what;
            }
        };
        expect(saved == oldBytes || saved == newBytes, "the file is neither old nor new");
        // Only the last step, which makes the committed content durable, may fail with the new
        // content in place: the save is then not known to be on the disk.
        if (!outcome.stopped && !outcome.saved && saved == newBytes)
            m_failedAfterCommitAt = step;
        else if (!outcome.stopped)
            expect(saved == (outcome.saved ? newBytes : oldBytes),
                   outcome.saved ? "a save reported done left the old file"
                                 : "a failed save changed the file");
        if (!settingsCase)
            expect(ReadBytes(f.settings) == kSettingsBefore, "the settings changed");
        else
            expect(ReadBytes(f.log) == kOld, "the log changed");
        if (c.route->prepare == SecondName)
            expect(ReadBytes(f.other) == saved, "the other name differs");
        std::size_t files = 2 + (c.route->prepare == SecondName ? 1 : 0);
        if (c.route->kind == Kind::LogWithCopy && FileExists((f.log + ".1").c_str())) {
            expect(ReadBytes(f.log + ".1") == kOld, "the numbered copy is not the old log");
            ++files;
        }
        if (c.route->kind == Kind::LogWithCopy && saved != kOld)
            expect(FileExists((f.log + ".1").c_str()), "the log was replaced before its copy");
        expect(EntryCount(f.dir.Root()) == files, "a temporary file is left");
        return torn;
    }

    int m_failedAfterCommitAt = 0;
};

TEST_P(SaveCrashPoint, LeavesTheOldOrTheNewFileWhole) {
    if (::geteuid() != 0)
        CANNOT_RUN_HERE("needs the superuser: some routes save another user's file");
    int stops = 0;
    int torn = 0;
    for (int step = 1;; ++step) {
        Folder f;
        ASSERT_NO_FATAL_FAILURE(LayOut(f, *GetParam().route, kOld));
        const Case& c = GetParam();
        Outcome outcome = SaveInChild(f, *c.route, *c.content, step, c.fault, c.partWay);
        if (!outcome.reached)
            break;
        ++stops;
        torn += CheckAfterStart(f, outcome, step) > 0 ? 1 : 0;
        ASSERT_LT(step, 1000) << "the save never completes";
    }
    EXPECT_GT(stops, 0);
    if (m_failedAfterCommitAt != 0) {
        EXPECT_EQ(m_failedAfterCommitAt, stops) << "a failed save changed the file";
    }
    std::cout << "[ figures  ] " << CaseName(GetParam()) << ": " << stops << " stop points, "
              << torn << " torn\n";
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Route& route : kRoutes)
        for (const std::string* content : {&kLonger, &kShorter})
            for (auto fault : {FileFault::StepFault::Stop, FileFault::StepFault::NoSpace,
                               FileFault::StepFault::IoError})
                for (bool partWay : {false, true})
                    if ((route.kind != Kind::Settings || content == &kLonger) &&
                        (!partWay || fault == FileFault::StepFault::Stop))
                        cases.push_back({&route, content, fault, partWay});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Routes, SaveCrashPoint, ::testing::ValuesIn(AllCases()),
                         [](const auto& param) { return CaseName(param.param); });

} // namespace
