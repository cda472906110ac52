#include "tests/records/SaveCycle.h"
#include "tests/support/seams/FileFault.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

// Every save route stopped at every step that changes the disk, as a kill would stop it (also
// inside writes cut into pieces), then followed through the program's next life: a start, one
// recorded change, a clean exit and the start after it. The final log must hold the change's
// line on the old log whole, or on the stopped save's new content whole where it committed.
namespace {

struct Case {
    const Route* route;
    const std::string* content;
    bool partWay;
};

std::string CaseName(const Case& c) {
    return std::string(c.route->name) + (c.content == &kLonger ? "Longer" : "Shorter") +
           (c.partWay ? "PartWay" : "");
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << CaseName(c);
}

class SaveCycle : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { FileFault::Disarm(); }
};

TEST_P(SaveCycle, KeepsEveryLineThroughTheNextChange) {
    if (::geteuid() != 0)
        CANNOT_RUN_HERE("needs the superuser: some routes save another user's file");
    const Case& c = GetParam();
    // A settings save leaves the log as it was.
    std::vector<std::string> logs = {kOld};
    if (c.route->kind != Kind::Settings)
        logs.push_back(*c.content);
    int stops = 0;
    int lost = 0;
    for (int step = 1;; ++step) {
        Folder f;
        ASSERT_NO_FATAL_FAILURE(LayOut(f, *c.route, kOld));
        Outcome outcome =
            SaveInChild(f, *c.route, *c.content, step, FileFault::StepFault::Stop, c.partWay);
        if (!outcome.reached)
            break;
        ++stops;
        CycleOutcome cycle = RunCycle(f, *c.route, kOld, logs);
        lost += cycle.lost;
        for (const std::string& fault : cycle.faults)
            ADD_FAILURE() << CaseName(c) << " stopped at step " << step << ": " << fault << " ("
                          << cycle.lost << " lines lost, " << cycle.foreign << " foreign)";
        ASSERT_LT(step, 1000) << "the save never completes";
    }
    EXPECT_GT(stops, 0);
    std::cout << "[ figures  ] " << CaseName(c) << ": " << stops << " stop points, " << lost
              << " lost\n";
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Route& route : kRoutes)
        for (const std::string* content : {&kLonger, &kShorter})
            for (bool partWay : {false, true})
                if (route.kind != Kind::Settings || content == &kLonger)
                    cases.push_back({&route, content, partWay});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Routes, SaveCycle, ::testing::ValuesIn(AllCases()),
                         [](const auto& param) { return CaseName(param.param); });

} // namespace
