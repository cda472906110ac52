#pragma once

#include <string>

// A path of the system's own bytes (the ANSI code page) for the wide-character calls, which
// take paths of any length and any characters.
std::wstring WidePath(const std::string& path);
