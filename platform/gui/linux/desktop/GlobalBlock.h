#pragma once

#include <vector>

// Blocks exist only to carry text to the clipboard, and never move: a lock only hands out the
// bytes.
struct GlobalBlock {
    std::vector<char> bytes;
};
