/*
 * Replays what follows an interrupted save and measures the damage. One history settles the
 * folder, loads the log and records a change; once it is destroyed, a second one loads the result
 * from disk. That final text is compared with each log the stop may have left, and the nearest one
 * gives the counts of lost and foreign lines. The folder's files are checked last, as the second
 * start left them.
 */
#include "tests/records/SaveCycle.h"

#include "tests/records/RecordingHistory.h"

#include "platform/files/FileSystem.h"
#include "records/CChangeHistory.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace {

// The history of a main window, as the window uses it.
class History : public RecordingHistory {
public:
    using RecordingHistory::RecordingHistory;

    // What the program's start does before its window shows the history.
    void Start(const Folder& f) {
        // Leftovers of both files go before the load; CheckFolder later counts the folder's
        // entries.
        RemoveStaleTemporaries(f.settings.c_str());
        RemoveStaleTemporaries(f.log.c_str());
        Load();
    }
};

// Each line keeps its newline, so a last line cut short differs from the whole one: "a\nb" gives
// "a\n" and "b". Empty text gives no lines.
std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
        lines.emplace_back(text.substr(0, end + 1));
        text.remove_prefix(end + 1);
    }
    if (!text.empty())
        lines.emplace_back(text);
    return lines;
}

// Lines of `from` that `in` lacks.
int Missing(const std::vector<std::string>& from, const std::vector<std::string>& in) {
    // A multiset makes repeated lines count: two equal lines against one leave one missing. Order
    // plays no part.
    std::multiset<std::string> left(in.begin(), in.end());
    int missing = 0;
    for (const std::string& line : from) {
        auto found = left.find(line);
        if (found == left.end())
            ++missing;
        else
            left.erase(found);
    }
    return missing;
}

void CheckFolder(const Folder& f, const Route& route, const std::string& oldLog, bool replaced,
                 CycleOutcome& outcome) {
    auto expect = [&outcome](bool holds, const char* fault) {
        if (!holds)
            outcome.faults.emplace_back(fault);
    };
    std::string settings = ReadBytes(f.settings);
    expect(settings == kSettingsBefore ||
               (route.kind == Kind::Settings && settings == kSettingsAfter),
           "the settings are torn");
    // The settings and the log; a second name or a numbered copy adds one more.
    std::size_t files = 2;
    if (route.prepare == SecondName) {
        expect(ReadBytes(f.other) == ReadBytes(f.log), "the other name differs");
        ++files;
    }
    bool copied = FileExists((f.log + ".1").c_str());
    if (route.kind == Kind::LogWithCopy) {
        expect(!copied || ReadBytes(f.log + ".1") == oldLog,
               "the numbered copy is not the old log");
        // A missing copy is fine only while the log still has its old content.
        expect(copied || !replaced, "the log was replaced before its copy");
        files += copied ? 1 : 0;
    }
    expect(EntryCount(f.dir.Root()) == files, "a file is left over");
}

} // namespace

CycleOutcome RunCycle(const Folder& f, const Route& route, const std::string& oldLog,
                      const std::vector<std::string>& logs) {
    std::string line;
    {
        History history(f.log);
        history.Start(f);
        history.Record("203.0.113.7", "192.168.1.20");
        // The new line stands first in the text, and is read back here so that its format need not
        // be known.
        line = LinesOf(history.Text()).front();
    }
    History next(f.log);
    next.Start(f);
    const std::string final = next.Text();

    // Measured against the log the final one is nearest to.
    CycleOutcome outcome;
    bool replaced = false;
    for (const std::string& log : logs) {
        std::vector<std::string> expected = LinesOf(line + log);
        int lost = Missing(expected, LinesOf(final));
        int foreign = Missing(LinesOf(final), expected);
        // The first log is taken unconditionally, because the outcome starts at zero and nothing
        // could be less. On a tie the earlier log stays.
        if (&log == &logs.front() || lost + foreign < outcome.lost + outcome.foreign) {
            outcome.lost = lost;
            outcome.foreign = foreign;
            replaced = log != oldLog;
        }
    }
    // Missing ignores order, so this exact comparison is what notices lines that changed places.
    if (std::none_of(logs.begin(), logs.end(),
                     [&](const std::string& log) { return final == line + log; }))
        outcome.faults.emplace_back("the final log is not the change's line on a whole log");
    CheckFolder(f, route, oldLog, replaced, outcome);
    return outcome;
}
