#pragma once

#include "tests/support/SaveRoutes.h"

#include <string>
#include <vector>

// The program's life after a save that a stop cut short, followed past the next load: a start
// (what the stop left settled, then the log loaded), one recorded change, a clean exit, and the
// next start's load.
struct CycleOutcome {
    int lost = 0;    // lines of the log expected that the final load lacks
    int foreign = 0; // lines of the final load that no save wrote
    std::vector<std::string> faults;
};

// Runs the cycle on the folder `f`, which the stopped save of `route` left, and checks the
// final log against each log the stop may have left (`logs`: the old, and the new as well
// where it may have committed), plus the change's line; and the folder: no temporary file
// left, the other files whole, a numbered copy only of the old log.
CycleOutcome RunCycle(const Folder& f, const Route& route, const std::string& oldLog,
                      const std::vector<std::string>& logs);
