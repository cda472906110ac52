#pragma once

#include <cstdint>
#include <vector>

// An XPM image's pixels as 0xAARRGGBB, rows from the top; "None" is transparent. Empty pixels
// for an image this reader does not understand.
struct XpmImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

XpmImage ReadXpm(const char* const* xpm);
