#include "records/CChangeHistory.h"
#include "tests/support/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// The history of a main window, loaded and saved as the window does it.
class History : public CChangeHistory {
public:
    explicit History(std::string_view logPath) : CChangeHistory(CString(logPath)) {}

    BOOL Load() { return LoadHistory(m_strHistory); }
    BOOL Save() { return SaveHistory(m_strHistory); }
    std::string_view Text() const { return m_strHistory.View(); }
    int Lines() const { return m_nHistoryLines; }
};

// Every save flushes the log to the disk; in memory the flushes cost next to nothing.
std::filesystem::path FastTempBase() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error)
               ? std::filesystem::path("/dev/shm")
               : std::filesystem::temp_directory_path();
}

// The log in a fresh directory, made once per process.
struct LogFolder {
    TempDir dir{FastTempBase()};
    std::string log = dir.Path("iplogfile.txt");
};

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// Lines that end in CR LF, each longer than 3 bytes with no CR or LF inside, at most one
// more than the cap, and counted.
void RequireSoundHistory(const History& history) {
    std::string_view text = history.Text();
    int lines = 0;
    while (!text.empty()) {
        std::size_t end = text.find("\r\n");
        Require(end != std::string_view::npos && end > 3);
        Require(text.substr(0, end).find_first_of("\r\n") == std::string_view::npos);
        text.remove_prefix(end + 2);
        ++lines;
    }
    Require(lines <= MAX_HISTORY_LINES + 1);
    Require(history.Lines() == lines);
}

} // namespace

// Any bytes as the log file at start: what start-up settles of an overwrite cut short only
// ever shortens it, the history read from it is sound, and once saved it reads back the same.
// A log with a line past the reader's reads is kept whole beside it by the save.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LogFolder folder;
    std::string_view log(reinterpret_cast<const char*>(data), size);
    WriteBytes(folder.log, log);

    History loaded(folder.log);
    Require(loaded.Load());
    const std::string settled = ReadBytes(folder.log);
    Require(settled.size() <= log.size());
    RequireSoundHistory(loaded);
    Require(loaded.Save());
    std::string copy = folder.log + ".1";
    if (std::filesystem::exists(copy)) {
        Require(ReadBytes(copy) == settled);
        // The next input starts without it, as each starts with a fresh log.
        std::filesystem::remove(copy);
    }

    History reloaded(folder.log);
    Require(reloaded.Load());
    Require(reloaded.Text() == loaded.Text());
    Require(reloaded.Lines() == loaded.Lines());
    return 0;
}
