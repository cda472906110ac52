#pragma once

// The desktop session ends (a logoff), or an installer has the system close the program: the
// run ends as the program's own exit ends it, and before this returns to the system, which may
// end the process as soon as it has told it: every window is destroyed, newest first (its
// WM_DESTROY handler takes its tray icon away and stops its work), the application's
// ExitInstance runs, and the process exits with its status. Returns only when it is called
// again while an end is under way, from a message that one of the end's calls let in.
// User-interface thread only.
void EndRunForSession();
