#pragma once

#include "platform/files/FileSystem.h"
#include "platform/files/PrivateProfile.h"
#include "tests/support/seams/FileFault.h"
#include "tests/support/Processes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// The routes a save of the program's two files can take, each set up by the file and folder
// that lead a save there, for the tests that stop a save part-way.

inline constexpr char kSettingsBefore[] =
    "[FRAME]\r\nFIRSTHIDEWINDOW=0\r\nALPHAFLG=0\r\nALPHAVALUE=50\r\nHIDEWINDOWBYONMOUSE=0\r\n";
inline constexpr char kSettingsAfter[] =
    "[FRAME]\r\nFIRSTHIDEWINDOW=0\r\nALPHAFLG=0\r\nALPHAVALUE=180\r\nHIDEWINDOWBYONMOUSE=0\r\n";

// `count` log lines with `word` in them, the highest number first.
inline std::string Lines(const char* word, int count) {
    std::string text;
    for (int i = count; i > 0; --i)
        text += "2026/01/01 00:00:00 :" + std::string(word) + std::to_string(i) + "\r\n";
    return text;
}

// More than one piece of every copy the save makes.
inline const std::string kOld = Lines("old", 3000);
inline const std::string kLonger = "2026/01/02 00:00:00 :new\r\n" + kOld;
inline const std::string kShorter = "2026/01/02 00:00:00 :new\r\n" + Lines("old", 10);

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

inline void Nothing(Folder&) {}
inline void SecondName(Folder& f) {
    ASSERT_EQ(::link(f.log.c_str(), f.other.c_str()), 0);
}
inline void Attribute(Folder& f) {
    ASSERT_EQ(::setxattr(f.log.c_str(), "user.pironea", "kept", 4, 0), 0);
}
inline void LockedFolder(Folder& f) {
    ASSERT_EQ(::chmod(f.dir.Root().c_str(), 0555), 0);
}
inline void OwnedByNobody(Folder& f) {
    ASSERT_EQ(::chown(f.log.c_str(), kNobody, kNoGroup), 0);
}
// Root's file that nobody may write, in a folder that nobody may write: a new file would be
// nobody's, so the save is in place.
inline void WritableByNobody(Folder& f) {
    ASSERT_EQ(::chmod(f.log.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(f.dir.Root().c_str(), 0777), 0);
}

inline const Route kRoutes[] = {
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

inline const Route& RouteNamed(std::string_view name) {
    for (const Route& route : kRoutes)
        if (name == route.name)
            return route;
    throw std::invalid_argument("no such route");
}

// The old content and the settings laid out, then the route's own setting.
inline void LayOut(Folder& f, const Route& route, const std::string& oldLog) {
    WriteBytes(f.log, oldLog);
    WriteBytes(f.settings, kSettingsBefore);
    route.prepare(f);
}

// The save the route takes: the log replaced with `content` (after a numbered copy of it), or
// one setting changed.
inline bool SaveByRoute(const Folder& f, const Route& route, const std::string& content) {
    switch (route.kind) {
    case Kind::Log:
        return ReplaceFileContent(f.log.c_str(), content);
    case Kind::LogWithCopy:
        return KeepNumberedCopy(f.log.c_str()) && ReplaceFileContent(f.log.c_str(), content);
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

// The route's save in a child process, faulted at its `step`-th step that changes the disk,
// every write in pieces when `partWay`, so that a stop can fall inside one.
inline Outcome SaveInChild(const Folder& f, const Route& route, const std::string& content,
                           int step, FileFault::StepFault fault, bool partWay = false) {
    pid_t child = ::fork();
    if (child == 0) {
        if (route.asNobody &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
            ::_exit(99);
        FileFault::FaultAtStep(step, fault);
        if (partWay)
            FileFault::SplitWrites(16 * 1024);
        bool saved = SaveByRoute(f, route, content);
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
