#pragma once

#include <string>

// The program runs once for each folder it starts from, so that two copies never write one
// log: a second start from the same folder asks the first copy to bring its window forward and
// ends; a copy started from another folder has files of its own and runs.

// The registered message that every window of the first copy gets at a second start.
inline constexpr char SECOND_START_MESSAGE[] = "PironeaSecondStart";

// The file in the folder whose lock holds the folder. Opening it takes write access, as saving
// the program's files does, so that no one who may not write them can keep a copy out.
inline constexpr char FOLDER_LOCK_FILE[] = "pironea.lock";

// What a start finds in its folder.
enum class FolderHold {
    Held,       // no other copy holds it: this one runs
    HandedOver, // the copy holding it has been asked to bring its window forward
    Elsewhere,  // held by a copy this one cannot ask: another user's or another session's
    Silent,     // held by a copy that did not answer within a few seconds
};

// Holds `folder` (ending in its separator) for this process for as long as it runs, or hands
// the start over to the copy that holds it. A folder that cannot be held at all (no such
// folder, one where the lock file can be neither made nor opened for writing, a file system
// without locks) gives Held: a copy that may not be alone still runs rather than not at all.
// Linux: an open file description's write lock on the lock file, which stays in the folder;
// the holder writes into it the random name of an abstract socket it listens on. A second
// start connects to that socket, checks by the peer's credentials that the holder is its own
// user's, and waits for its answer, each step without blocking and all within a few seconds.
// Windows: the lock file opened for writing, shared with no one and deleted at its close, so
// that it holds across sessions and every path to the folder (short names, junctions, other
// drive letters). The holder keeps a hidden window named after the folder's volume serial and
// file index, which admits the second start's message from lower integrity levels; a second
// start sends it there and waits a few seconds for its answer. Another session's windows are
// out of its reach.
FolderHold HoldFolder(const std::string& folder);

// What a second start sets off in the first copy: SECOND_START_MESSAGE to every window.
void AnnounceSecondStart();
