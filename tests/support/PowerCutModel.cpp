/*
 * Works out every folder content that a power cut may leave after the first steps of a traced
 * save, and can write such a content to disk. Snapshot gives the starting state, CrashStates
 * replays steps on it, and Materialise lays a resulting state out as real files. Bytes and names
 * become durable separately: syncing a file secures its content but not its name, and syncing the
 * folder does the reverse. Pending name steps persist in their order, while unsynced blocks of a
 * file persist in any combination.
 */
#include "tests/support/PowerCutModel.h"

#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace PowerCut {
namespace {

using SaveTrace::Kind;
using SaveTrace::Step;

// The unit of loss: the unsynced bytes of one block persist together or not at all.
constexpr std::size_t kBlock = 4096;
// Every subset of a file's unsynced blocks is tried: 2^12 states at most, enough for fixtures
// of a few blocks; more is refused rather than sampled.
constexpr std::size_t kMaxUnsyncedBlocks = 12;
// The largest value, so that std::min ignores it while no cut is pending.
constexpr std::size_t kNoCut = std::numeric_limits<std::size_t>::max();

// Without a slash, npos + 1 wraps to 0 and the whole path is the name.
std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// One file's bytes as the disk holds them and as its writer sees them.
class FileModel {
public:
    // The starting bytes count as synced. m_durable is declared first, so it copies the text
    // before m_latest moves it away.
    explicit FileModel(std::string durable = {})
        : m_durable(durable), m_latest(std::move(durable)) {
        m_unsynced.resize(m_latest.size());
    }

    // A write past the end first fills the gap with zeros, which stay unmarked: writing at 10 in a
    // file of 4 bytes leaves 4 to 9 zero and marks from 10 on.
    void Write(std::size_t offset, const std::string& bytes) {
        if (offset + bytes.size() > m_latest.size())
            Resize(offset + bytes.size());
        m_latest.replace(offset, bytes.size(), bytes);
        std::fill_n(m_unsynced.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), true);
    }

    void Truncate(std::size_t size) {
        // The least size is kept because later growth does not bring old bytes back: after a cut
        // to 0 and a write of 100 bytes, a lost block must read as zeros, not as the old content.
        m_cutTo = std::min(m_cutTo, size);
        Resize(size);
    }

    void Sync() {
        m_durable = m_latest;
        m_unsynced.assign(m_latest.size(), false);
        m_cutTo = kNoCut;
    }

    // Every content a power cut may leave of the file.
    std::set<std::string> Persisted() const {
        std::set<std::string> contents;
        // The size may persist or not independently of the blocks, so both sizes are tried. The
        // set drops contents that come out equal.
        for (bool latestSize : {false, true}) {
            std::vector<std::size_t> blocks = UnsyncedBlocks(latestSize);
            if (blocks.size() > kMaxUnsyncedBlocks)
                throw std::logic_error("too many unsynced blocks to enumerate");
            // Each bit of the mask stands for one block: two blocks give the masks 0 to 3, for
            // none, the first, the second and both. With no blocks the loop still runs once.
            for (std::size_t mask = 0; mask < (std::size_t{1} << blocks.size()); ++mask) {
                std::set<std::size_t> persisted;
                for (std::size_t i = 0; i < blocks.size(); ++i)
                    if (mask & (std::size_t{1} << i))
                        persisted.insert(blocks[i]);
                contents.insert(Content(latestSize, persisted));
            }
        }
        return contents;
    }

private:
    void Resize(std::size_t size) {
        m_latest.resize(size, '\0');
        m_unsynced.resize(size, false);
    }

    std::size_t SizeOf(bool latestSize) const {
        return latestSize ? m_latest.size() : m_durable.size();
    }

    std::vector<std::size_t> UnsyncedBlocks(bool latestSize) const {
        std::vector<std::size_t> blocks;
        // The durable size may exceed the marks after a cut, hence the bound. Offsets rise, so
        // comparing with the last block is enough to list each once: marked bytes 4000 to 5000
        // give blocks 0 and 1.
        for (std::size_t i = 0; i < std::min(SizeOf(latestSize), m_unsynced.size()); ++i)
            if (m_unsynced[i] && (blocks.empty() || blocks.back() != i / kBlock))
                blocks.push_back(i / kBlock);
        return blocks;
    }

    std::string Content(bool latestSize, const std::set<std::size_t>& persisted) const {
        std::string bytes(SizeOf(latestSize), '\0');
        // With the latest size, a cut that shrank the file persisted too.
        std::size_t oldBytes = std::min(m_durable.size(), latestSize ? m_cutTo : kNoCut);
        // A byte is the new one if its block persisted, else the old one if it survived, else
        // zero. With 10 durable bytes and 10 appended, the latest size without the block gives the
        // old 10 and then 10 zeros.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i < m_unsynced.size() && m_unsynced[i] && persisted.count(i / kBlock))
                bytes[i] = m_latest[i];
            else if (i < oldBytes)
                bytes[i] = m_durable[i];
        }
        return bytes;
    }

    std::string m_durable;
    std::string m_latest;
    std::vector<bool> m_unsynced; // per byte of m_latest: written since the last sync
    std::size_t m_cutTo = kNoCut; // the least size given since the last sync
};

using Names = std::map<std::string, ino_t>;

void ApplyName(Names& names, const Step& step) {
    switch (step.kind) {
    case Kind::Create:
        names[NameOf(step.path)] = step.file;
        return;
    case Kind::Rename:
    case Kind::Link: {
        auto from = names.find(NameOf(step.path));
        if (from == names.end())
            throw std::logic_error("a name that the folder does not hold: " + step.path);
        // The inode is copied out first, since the erase invalidates the iterator.
        ino_t file = from->second;
        if (step.kind == Kind::Rename)
            names.erase(from);
        // A name already there is taken over. The file it stood for stays in the replay's files,
        // as the disk may still hold the old name.
        names[NameOf(step.to)] = file;
        return;
    }
    case Kind::Unlink:
        names.erase(NameOf(step.path));
        return;
    default:
        throw std::logic_error("not a step on names");
    }
}

// An unknown inode throws, so that a step the model cannot follow never passes unnoticed.
FileModel& FileOf(std::map<ino_t, FileModel>& files, const Step& step) {
    auto file = files.find(step.file);
    if (file == files.end())
        throw std::logic_error("a step on a file outside the folder");
    return file->second;
}

// The folder as the disk holds it after some steps: names up to the folder's last fsync, the
// name steps after it, and each file.
struct Replay {
    Names durableNames;
    // These point into the caller's steps, which must outlive the replay.
    std::vector<const Step*> pendingNames;
    std::map<ino_t, FileModel> files;

    explicit Replay(const FolderState& before) : durableNames(before.names) {
        for (const auto& [file, bytes] : before.files)
            files.emplace(file, FileModel(bytes));
    }

    // Steps on bytes reach their file's model at once, while steps on names wait in the queue for
    // a sync of the folder.
    void Take(const Step& step) {
        switch (step.kind) {
        case Kind::Write:
            FileOf(files, step).Write(static_cast<std::size_t>(step.offset), step.bytes);
            return;
        case Kind::Truncate:
            FileOf(files, step).Truncate(static_cast<std::size_t>(step.size));
            return;
        case Kind::Reserve: // room only: no size, no bytes
            return;
        case Kind::Sync:
            if (step.folder) {
                for (const Step* name : pendingNames)
                    ApplyName(durableNames, *name);
                pendingNames.clear();
            } else {
                FileOf(files, step).Sync();
            }
            return;
        case Kind::Create:
            // Files are never removed from the map, even after an unlink, so a reused inode would
            // mix two files' contents; it is refused.
            if (!files.emplace(step.file, FileModel()).second)
                throw std::logic_error("a new file on an inode the folder still knows");
            pendingNames.push_back(&step);
            return;
        case Kind::Rename:
        case Kind::Link:
        case Kind::Unlink:
            pendingNames.push_back(&step);
            return;
        }
    }

    // Every choice of content for each named file, crossed.
    void AddStates(const Names& names, std::set<FolderState>& states) const {
        // Starts from one state with names but no contents, and each file multiplies the list:
        // files with 3 and 2 possible contents give 6 states.
        std::vector<FolderState> partial(1, FolderState{names, {}});
        for (const auto& [name, file] : names) {
            // All partial states hold the same files, so looking at the first is enough.
            if (partial.front().files.count(file))
                continue; // another name of a file already chosen
            std::set<std::string> contents = files.at(file).Persisted();
            std::vector<FolderState> crossed;
            for (const FolderState& state : partial)
                for (const std::string& content : contents) {
                    crossed.push_back(state);
                    crossed.back().files[file] = content;
                }
            partial = std::move(crossed);
        }
        states.insert(partial.begin(), partial.end());
    }
};

} // namespace

FolderState Snapshot(const std::string& folder) {
    FolderState state;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat status;
        // lstat does not follow symbolic links, so links and folders are left out. Two names of
        // one file share its inode and a single content.
        if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        state.names[entry.path().filename()] = status.st_ino;
        state.files[status.st_ino] = ReadBytes(entry.path());
    }
    return state;
}

std::vector<FolderState> CrashStates(const FolderState& before,
                                     const std::vector<SaveTrace::Step>& steps, std::size_t cut) {
    Replay replay(before);
    // The cut is the number of steps done: 0 replays none, and one beyond the steps makes at()
    // throw.
    for (std::size_t i = 0; i < cut; ++i)
        replay.Take(steps.at(i));
    std::set<FolderState> states;
    Names names = replay.durableNames;
    replay.AddStates(names, states);
    // The names may have persisted up to any pending step, so states are added after each one: a
    // pending create and rename give three sets of names. File contents are those at the cut
    // throughout.
    for (const Step* step : replay.pendingNames) {
        ApplyName(names, *step);
        replay.AddStates(names, states);
    }
    return {states.begin(), states.end()};
}

void Materialise(const FolderState& state, const std::string& folder) {
    std::map<ino_t, std::string> firstName;
    for (const auto& [name, file] : state.names) {
        std::string path = folder + "/" + name;
        // The first name of an inode writes the file and later ones become hard links to it, so
        // shared names stay shared. The new files get inodes of their own, not those in the state.
        auto [first, isNew] = firstName.emplace(file, path);
        if (isNew)
            WriteBytes(path, state.files.at(file));
        else if (::link(first->second.c_str(), path.c_str()) != 0)
            throw std::runtime_error("no hard link for " + path);
    }
}

} // namespace PowerCut
