/*
 * Builds short save traces by hand and checks which folder states PowerCut::CrashStates gives for
 * them. Its last argument counts the steps already issued when the power fails, so the same trace
 * can be cut before or after its sync. The distinct contents are compared with an exact set, so an
 * extra state fails a test just as a missing one does.
 */
#include "tests/support/PowerCutModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The model must offer the torn states a file system may leave, or the power cut tests that
// replay saves through it would pass for want of them.
namespace {

using PowerCut::FolderState;
using SaveTrace::Kind;
using SaveTrace::Step;

constexpr ino_t kLog = 10;
constexpr ino_t kTemp = 11;
constexpr std::size_t kBlock = 4096;

const std::string kOld(2 * kBlock, 'o');

// Names map to inodes and inodes to bytes, so a rename can move a name without touching content.
FolderState Before() {
    return {{{"log", kLog}}, {{kLog, kOld}}};
}

Step Write(ino_t file, off_t offset, std::string bytes) {
    Step step(Kind::Write);
    step.file = file;
    step.offset = offset;
    step.bytes = std::move(bytes);
    return step;
}

Step Sync(ino_t file, bool folder = false) {
    Step step(Kind::Sync);
    step.file = file;
    step.folder = folder;
    return step;
}

Step OnNames(Kind kind, std::string path, std::string to = {}, ino_t file = 0) {
    Step step(kind);
    step.path = std::move(path);
    step.to = std::move(to);
    step.file = file;
    return step;
}

// Equal contents from different states fold into one; at() throws if a state has lost the name
// "log".
std::set<std::string> LogContents(const std::vector<FolderState>& states) {
    std::set<std::string> contents;
    for (const FolderState& state : states)
        contents.insert(state.files.at(state.names.at("log")));
    return contents;
}

TEST(PowerCutModel, UnsyncedWritesPersistByBlockAndTheSizeApart) {
    // Over both blocks and one past the end.
    const std::vector<Step> steps = {Write(kLog, 0, std::string(3 * kBlock, 'n')), Sync(kLog)};
    const std::string n(kBlock, 'n'), o(kBlock, 'o'), zeros(kBlock, '\0');
    // At the old size two blocks vary, giving 4 contents; at the new size three do, giving 8,
    // where an unwritten third block reads as zeros.
    EXPECT_EQ(LogContents(PowerCut::CrashStates(Before(), steps, 1)),
              (std::set<std::string>{o + o, n + o, o + n, n + n, o + o + zeros, n + o + zeros,
                                     o + n + zeros, n + n + zeros, o + o + n, n + o + n, o + n + n,
                                     n + n + n}));
    EXPECT_EQ(LogContents(PowerCut::CrashStates(Before(), steps, 2)),
              std::set<std::string>{n + n + n});
}

TEST(PowerCutModel, ACutSizePersistsWithoutTheBytesWrittenAfterIt) {
    Step truncate(Kind::Truncate);
    truncate.file = kLog;
    truncate.size = 0;
    const std::vector<Step> steps = {truncate, Write(kLog, 0, "new")};
    // Two sizes, 8192 or 3, each with or without the written bytes, give four contents.
    EXPECT_EQ(LogContents(PowerCut::CrashStates(Before(), steps, 2)),
              (std::set<std::string>{kOld, "new" + kOld.substr(3), "new", std::string(3, '\0')}));
}

TEST(PowerCutModel, NamesPersistInOrderUpToTheFoldersSync) {
    const std::vector<Step> steps = {
        OnNames(Kind::Create, "/folder/temp", {}, kTemp), Write(kTemp, 0, "new"), Sync(kTemp),
        OnNames(Kind::Rename, "/folder/temp", "/folder/log"), Sync(0, true)};
    // Keyed by content, not inode, because the rename leaves "log" on kTemp's inode.
    std::set<std::map<std::string, std::string>> folders;
    for (const FolderState& state : PowerCut::CrashStates(Before(), steps, 4)) {
        std::map<std::string, std::string> named;
        for (const auto& [name, file] : state.names)
            named[name] = state.files.at(file);
        folders.insert(named);
    }
    // None, one or both name changes persist; "temp" never appears empty since its bytes were
    // synced before the cut.
    EXPECT_EQ(folders, (std::set<std::map<std::string, std::string>>{
                           {{"log", kOld}}, {{"log", kOld}, {"temp", "new"}}, {{"log", "new"}}}));
    EXPECT_EQ(PowerCut::CrashStates(Before(), steps, 5).size(), 1u);
}

} // namespace
