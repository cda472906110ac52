#pragma once

#include "platform/core/CString.h"

#include <string>

// Where the running program lies. Paths are the system's own bytes, unchanged.

// Full path of the running executable; empty when the system cannot tell.
CString GetExecutablePath();
// The same, as the system tells it; may throw std::bad_alloc.
std::string SystemExecutablePath();

// The directory part of a path: everything up to and including its last separator ('/', and
// on Windows '\\' too), so "/" for a file in the root directory; empty when the path has none.
CString GetDirectoryPart(const CString& path);

// A path as CP932 text for the user to read: paths are UTF-8 on both systems, and a character
// that CP932 lacks (Hangul, for one), or a byte that is no UTF-8, shows as '?'.
CString GetDisplayPath(const CString& path);
