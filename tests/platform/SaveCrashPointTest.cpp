#include "tests/support/seams/FileFault.h"
#include "platform/files/FileSystem.h"
#include "platform/files/PrivateProfile.h"
#include "tests/support/Processes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// Every save route stopped at every step that changes the disk, as a crash would stop it (also
// inside writes cut into pieces), and failed at every step with a full disk and with an I/O
// error. After each, the program's start-up steps run and the files are read back byte for
// byte: the old content or the new, whole, and the old content whenever the save reported a
// failure.
namespace {

std::string Lines(const char* word, int count) {
    std::string text;
    for (int i = count; i > 0; --i)
        text += "2026/01/01 00:00:00 :" + std::string(word) + std::to_string(i) + "\r\n";
    return text;
}

// More than one piece of every copy the save makes.
const std::string kOld = Lines("old", 3000);
const std::string kLonger = "2026/01/02 00:00:00 :new\r\n" + kOld;
const std::string kShorter = "2026/01/02 00:00:00 :new\r\n" + Lines("old", 10);

constexpr char kSettingsBefore[] =
    "[FRAME]\r\nFIRSTHIDEWINDOW=0\r\nALPHAFLG=0\r\nALPHAVALUE=50\r\nHIDEWINDOWBYONMOUSE=0\r\n";
constexpr char kSettingsAfter[] =
    "[FRAME]\r\nFIRSTHIDEWINDOW=0\r\nALPHAFLG=0\r\nALPHAVALUE=180\r\nHIDEWINDOWBYONMOUSE=0\r\n";

struct Folder {
    TempDir dir;
    std::string log = dir.Path("iplogfile.txt");
    std::string other = dir.Path("other-name.txt");
    std::string settings = dir.Path("appini.ini");
};

enum class Kind { Log, LogWithCopy, Settings };

struct Route {
    const char* name;
    Kind kind;
    bool asNobody;            // the save runs as another user than the file's owner
    void (*prepare)(Folder&); // after the old content is laid out
};

void Nothing(Folder&) {}
void SecondName(Folder& f) {
    ASSERT_EQ(::link(f.log.c_str(), f.other.c_str()), 0);
}
void Attribute(Folder& f) {
    ASSERT_EQ(::setxattr(f.log.c_str(), "user.pironea", "kept", 4, 0), 0);
}
void LockedFolder(Folder& f) {
    ASSERT_EQ(::chmod(f.dir.Root().c_str(), 0555), 0);
}
void OwnedByNobody(Folder& f) {
    ASSERT_EQ(::chown(f.log.c_str(), kNobody, kNoGroup), 0);
}
// Root's file that nobody may write, in a folder that nobody may write: a new file would be
// nobody's, so the save is in place.
void WritableByNobody(Folder& f) {
    ASSERT_EQ(::chmod(f.log.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(f.dir.Root().c_str(), 0777), 0);
}

const Route kRoutes[] = {
    {"Rename", Kind::Log, false, Nothing},
    {"InPlaceHardLink", Kind::Log, false, SecondName},
    {"InPlaceAttribute", Kind::Log, false, Attribute},
    {"InPlaceLockedFolder", Kind::Log, false, LockedFolder},
    {"InPlaceAnotherUsersFile", Kind::Log, true, WritableByNobody},
    {"RenameAnotherUsersFileByRoot", Kind::Log, false, OwnedByNobody},
    {"NumberedCopyThenRename", Kind::LogWithCopy, false, Nothing},
    {"NumberedCopyThenInPlace", Kind::LogWithCopy, false, LockedFolder},
    {"Settings", Kind::Settings, false, Nothing},
    {"SettingsLockedFolder", Kind::Settings, false, LockedFolder},
};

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

bool Save(const Folder& f, const Case& c) {
    switch (c.route->kind) {
    case Kind::Log:
        return ReplaceFileContent(f.log.c_str(), *c.content);
    case Kind::LogWithCopy:
        return KeepNumberedCopy(f.log.c_str()) && ReplaceFileContent(f.log.c_str(), *c.content);
    case Kind::Settings:
        return WritePrivateProfileStringA("FRAME", "ALPHAVALUE", "180", f.settings.c_str());
    }
    return false;
}

// How a save child ended.
struct Outcome {
    bool stopped = false; // ended at the step, as a crash
    bool reached = false; // the step was taken: the save had not completed before it
    bool saved = false;   // the save reported success
};

Outcome SaveInChild(const Folder& f, const Case& c, int step) {
    pid_t child = ::fork();
    if (child == 0) {
        if (c.route->asNobody &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
            ::_exit(99);
        FileFault::FaultAtStep(step, c.fault);
        if (c.partWay)
            FileFault::SplitWrites(16 * 1024);
        bool saved = Save(f, c);
        bool reached = FileFault::StepsTaken() >= step;
        ::_exit((reached ? 2 : 0) + (saved ? 1 : 0));
    }
    int status = 0;
    Outcome outcome;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 99) {
        ADD_FAILURE() << "the save child failed to run";
        return outcome;
    }
    int code = WEXITSTATUS(status);
    outcome.stopped = code == FileFault::kStoppedStatus;
    outcome.reached = outcome.stopped || code >= 2;
    outcome.saved = !outcome.stopped && code % 2 == 1;
    return outcome;
}

class SaveCrashPoint : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { FileFault::Disarm(); }

    void LayOut(Folder& f) {
        WriteBytes(f.log, kOld);
        WriteBytes(f.settings, kSettingsBefore);
        GetParam().route->prepare(f);
    }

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
        ASSERT_NO_FATAL_FAILURE(LayOut(f));
        Outcome outcome = SaveInChild(f, GetParam(), step);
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
