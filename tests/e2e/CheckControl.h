#pragma once

#include <string>

// The control file of the end-to-end check server, read anew for every request so that a test
// steers the server by rewriting it: the first line is the address the page shows (bytes as
// they stand), the second, when present, the name of the mode (default "page").
namespace e2e {

struct CheckControl {
    std::string address;
    std::string mode = "page";
};

// A missing or unreadable file reads as an empty address in the default mode.
CheckControl ReadCheckControl(const std::string& path);

} // namespace e2e
