/*
 * Answers GetExecutablePath with a path set by a test, or the system's own once null has cleared
 * it.
 */
#include "tests/support/seams/ExecutablePathOverride.h"

#include "platform/files/ExecutablePath.h"

#include <optional>
#include <string>

namespace {
std::optional<std::string> g_override;
}

CString GetExecutablePath() {
    return CString(g_override ? *g_override : SystemExecutablePath());
}

void OverrideExecutablePath(const char* path) {
    if (path)
        g_override = path;
    else
        g_override.reset();
}
