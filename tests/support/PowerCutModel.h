#pragma once

#include "tests/support/seams/linux/SaveTrace.h"

#include <compare>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// What a power cut may leave of a folder, replayed from the steps of a save (SaveTrace) and the
// folder's state that was on the disk before it:
// - a file's bytes written since its last fsync persist as any subset of its 4 KiB blocks (all
//   of a block's unsynced bytes or none of them);
// - its size persists independently of its data, as the size on the disk before or the latest
//   one; bytes past the size on the disk that did not persist read as zeros;
// - fsync of a file makes its bytes and size durable;
// - names (create, rename, link, unlink) persist in order up to the last fsync of the folder,
//   and of those after it any prefix.
// Only the names of one folder are followed: every path a step names is taken by its last part.
namespace PowerCut {

// A folder's regular files: each name with the file (inode) it names, and each file's bytes.
struct FolderState {
    std::map<std::string, ino_t> names;
    std::map<ino_t, std::string> files;
    auto operator<=>(const FolderState&) const = default;
};

// The regular files of `folder` as they are now.
FolderState Snapshot(const std::string& folder);

// Every state a power cut after the first `cut` steps may leave of a folder that held `before`
// on the disk. Throws std::logic_error for steps the model cannot follow or a file with more
// unsynced blocks than it enumerates.
std::vector<FolderState> CrashStates(const FolderState& before,
                                     const std::vector<SaveTrace::Step>& steps, std::size_t cut);

// Writes `state` into the empty `folder`, the names of one file as hard links.
void Materialise(const FolderState& state, const std::string& folder);

} // namespace PowerCut
