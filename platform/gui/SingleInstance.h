#pragma once

#include <string>

// The program runs once for each folder it starts from, so that two copies never write one
// log: a second start from the same folder asks the first copy to bring its window forward and
// ends; a copy started from another folder has files of its own and runs.

// The registered message that every window of the first copy gets at a second start.
inline constexpr char SECOND_START_MESSAGE[] = "PironeaSecondStart";

// Holds `folder` for this process for as long as it runs. False when another copy holds it:
// that copy's windows have then been sent SECOND_START_MESSAGE. A folder that cannot be held
// at all (no such folder, a file system without locks) gives true: a copy that may not be
// alone still runs rather than not at all. Linux: a lock on the folder itself, and a socket
// named after it for the message. Windows: a mutex named after the folder, and a registered
// window message named after it, broadcast.
bool HoldFolder(const std::string& folder);

// What a second start sets off in the first copy: SECOND_START_MESSAGE to every window.
void AnnounceSecondStart();
