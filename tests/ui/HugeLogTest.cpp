#include "tests/ui/MainWindowFixture.h"

#include "records/CChangeHistory.h"
#include "res/Resource.h"
#include "tests/support/AddressSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <system_error>

namespace ui_test {
namespace {

// Not built with the sanitizers, whose shadow memory takes no cap on the address space.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

const std::string kFirstLine = "2024/03/15 08:07:05 :\x83\x4F\x83\x8D\x81\x5B\x83\x6F\x83\x8B"
                               "192.0.2.1:\x83\x8D\x81\x5B\x83\x4A\x83\x8B"
                               "10.0.0.1\r\n";
// Room for the program's own needs, far less than a log's worth of the cases below.
constexpr std::size_t kSpareAddressSpace = std::size_t{96} << 20;

// Two files byte for byte, a piece at a time.
bool SameBytes(const std::string& a, const std::string& b) {
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    std::string pa(1 << 16, '\0'), pb(1 << 16, '\0');
    while (fa && fb) {
        fa.read(pa.data(), static_cast<long>(pa.size()));
        fb.read(pb.data(), static_cast<long>(pb.size()));
        if (fa.gcount() != fb.gcount() || pa.compare(0, fa.gcount(), pb, 0, fb.gcount()) != 0)
            return false;
    }
    return fa.eof() && fb.eof();
}

struct HugeLogCase {
    const char* name;
    // Writes the log at the path.
    void (*write)(const std::string& path);
    // What the window keeps of it.
    std::string kept;
};

void PrintTo(const HugeLogCase& c, std::ostream* os) {
    *os << c.name;
}

// One line of 64 MB.
void WriteLongLine(const std::string& path) {
    std::ofstream(path, std::ios::binary)
        << kFirstLine.substr(0, 21) << std::string(64 << 20, 'x') << "\r\n";
}

// A line, then 2 GB of zero bytes that take no room on the disk.
void WriteSparseLog(const std::string& path) {
    std::ofstream(path, std::ios::binary) << kFirstLine;
    std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
}

class HugeLog : public MainWindowTest, public testing::WithParamInterface<HugeLogCase> {
protected:
    // In the child: 0 when the window starts, shows what it keeps of the log, and its first
    // save leaves the whole log as "iplogfile.txt.1"; otherwise the number of the first check
    // that failed.
    int StartAndSave() {
        const std::string log = m_dir.Path("iplogfile.txt");
        GetParam().write(log);
        const std::string original = m_dir.Path("original");
        std::filesystem::copy_file(log, original);
        if (!CapAddressSpace(kSpareAddressSpace))
            return 10;
        int code = 0;
        Run([&](CTestChildDlg& dlg) {
            TakeOverTheTimer(dlg);
            if (dlg.ControlText(IDC_EDIT_HISTORY) != GetParam().kept)
                code = 1;
            else if (!TickAndWaitForReport(dlg) ||
                     dlg.m_nHistoryLines != 1 + std::ranges::count(GetParam().kept, '\n'))
                code = 2;
        });
        if (code == 0 && !SameBytes(log + ".1", original))
            code = 3;
        else if (code == 0 && !Log().ends_with(GetParam().kept))
            code = 4;
        return code;
    }
};

// A log far beyond memory, or with one line that is, starts the program in the memory of a
// short log; the lines it keeps are cut to MAX_LOG_LINE_BYTES, and the log is kept whole.
TEST_P(HugeLog, StartsInBoundedMemoryAndIsKeptWhole) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's own folder, which no destructor of the child removes, holds gigabytes.
    EXPECT_EXIT(
        {
            const int code = StartAndSave();
            std::error_code ignored;
            std::filesystem::remove_all(m_dir.Root(), ignored);
            std::_Exit(code);
        },
        testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, HugeLog,
    testing::Values(HugeLogCase{"line_of_64_MB", WriteLongLine,
                                kFirstLine.substr(0, 21) +
                                    std::string(MAX_LOG_LINE_BYTES - 21, 'x') + "\r\n"},
                    HugeLogCase{"sparse_log_of_2_GB", WriteSparseLog,
                                kFirstLine + std::string(MAX_LOG_LINE_BYTES, '\0') + "\r\n"}),
    [](const testing::TestParamInfo<HugeLogCase>& c) { return std::string(c.param.name); });

#endif

} // namespace
} // namespace ui_test
