#include "tests/records/SaveCycle.h"
#include "tests/support/PowerCutModel.h"
#include "tests/support/seams/FileFault.h"
#include "tests/support/seams/linux/SaveTrace.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <sys/stat.h>

// Each save route traced once, then cut by a power failure after each of its steps: every state
// the model (PowerCutModel.h) allows there is laid out as real files in a fresh folder and
// followed through the program's next life (a start, one recorded change, a clean exit, the
// start after it). The final log must hold the change's line on the old log whole, or on the
// new one whole; once the save has reported success, on the new one. Every state is tried:
// the model refuses a file with more than 12 unsynced blocks rather than sample its subsets,
// and these contents keep each file within 5 blocks.
namespace {

// A few blocks each, so that every subset of a file's unsynced blocks is tried.
const std::string kSmallOld = Lines("old", 330);
const std::string kSmallLonger = "2026/01/02 00:00:00 :new\r\n" + kSmallOld;
const std::string kSmallShorter = "2026/01/02 00:00:00 :new\r\n" + Lines("old", 10);

struct Case {
    const Route* route;
    const std::string* content;
};

std::string CaseName(const Case& c) {
    return std::string(c.route->name) + (c.content == &kSmallLonger ? "Longer" : "Shorter");
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << CaseName(c);
}

std::string Describe(const SaveTrace::Step& step) {
    static const char* const kKinds[] = {"write",  "truncate", "reserve", "sync",
                                         "create", "rename",   "link",    "unlink"};
    std::ostringstream text;
    text << kKinds[static_cast<int>(step.kind)];
    if (!step.path.empty())
        text << " " << step.path.substr(step.path.rfind('/') + 1);
    if (!step.to.empty())
        text << " -> " << step.to.substr(step.to.rfind('/') + 1);
    if (step.kind == SaveTrace::Kind::Sync)
        text << (step.folder ? " of the folder" : " of inode " + std::to_string(step.file));
    if (step.kind == SaveTrace::Kind::Write)
        text << " of " << step.bytes.size() << " bytes at " << step.offset;
    if (step.kind == SaveTrace::Kind::Truncate)
        text << " to " << step.size;
    return text.str();
}

// A file's bytes by what they are made of.
std::string Describe(const std::string& bytes, const std::string& old, const std::string& now) {
    const std::string settings = kSettingsBefore;
    for (const auto& [name, whole] :
         {std::pair{"old", &old}, std::pair{"new", &now}, std::pair{"the settings", &settings}}) {
        if (bytes == *whole)
            return name;
        if (bytes.starts_with(*whole) &&
            bytes.find_first_not_of('\0', whole->size()) == std::string::npos)
            return std::string(name) + " then " + std::to_string(bytes.size() - whole->size()) +
                   " zero bytes";
    }
    return std::to_string(bytes.size()) + " bytes, neither old nor new";
}

std::string Describe(const PowerCut::FolderState& state, const Case& c) {
    std::string text;
    for (const auto& [name, file] : state.names)
        text += " " + name + " (" + Describe(state.files.at(file), kSmallOld, *c.content) + ")";
    return text;
}

class PowerCutCycle : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { SaveTrace::Stop(); }
};

TEST_P(PowerCutCycle, EveryStateKeepsEveryLineThroughTheNextChange) {
    if (::geteuid() != 0)
        CANNOT_RUN_HERE("needs the superuser: a locked folder takes root's temporary files");
    const Case& c = GetParam();
    Folder traced;
    ASSERT_NO_FATAL_FAILURE(LayOut(traced, *c.route, kSmallOld));
    struct stat folder;
    ASSERT_EQ(::stat(traced.dir.Root().c_str(), &folder), 0);
    const PowerCut::FolderState before = PowerCut::Snapshot(traced.dir.Root());
    SaveTrace::Start();
    ASSERT_TRUE(SaveByRoute(traced, *c.route, *c.content));
    const std::vector<SaveTrace::Step> steps = SaveTrace::Stop();

    int states = 0;
    int lost = 0;
    int foreign = 0;
    for (std::size_t cut = 0; cut <= steps.size(); ++cut) {
        // The save has reported its success only after its last step.
        std::vector<std::string> logs = {*c.content};
        if (cut < steps.size())
            logs.push_back(kSmallOld);
        for (const PowerCut::FolderState& state : PowerCut::CrashStates(before, steps, cut)) {
            Folder f;
            PowerCut::Materialise(state, f.dir.Root());
            ASSERT_EQ(::chmod(f.dir.Root().c_str(), folder.st_mode & 07777), 0);
            CycleOutcome cycle = RunCycle(f, *c.route, kSmallOld, logs);
            ++states;
            lost += cycle.lost;
            foreign += cycle.foreign;
            for (const std::string& fault : cycle.faults)
                ADD_FAILURE() << CaseName(c) << ", cut after step " << cut << " of " << steps.size()
                              << " (" << (cut ? Describe(steps[cut - 1]) : "before the first")
                              << "), "
                              << "the state" << Describe(state, c) << ": " << fault << " ("
                              << cycle.lost << " lines lost, " << cycle.foreign << " foreign)";
        }
    }
    EXPECT_EQ(lost, 0);
    std::cout << "[ figures  ] " << CaseName(c) << ": " << steps.size() + 1 << " cut points, "
              << states << " states, " << lost << " lost, " << foreign << " foreign\n";
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const char* route : {"Rename", "InPlaceHardLink", "InPlaceLockedFolder",
                              "NumberedCopyThenRename", "NumberedCopyThenInPlace"})
        for (const std::string* content : {&kSmallLonger, &kSmallShorter})
            cases.push_back({&RouteNamed(route), content});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Routes, PowerCutCycle, ::testing::ValuesIn(AllCases()),
                         [](const auto& param) { return CaseName(param.param); });

} // namespace
