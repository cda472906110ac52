/*
 * Decodes an XPM held as an array of strings: a header with four numbers, then the colour lines,
 * then one line for each row. ReadXpm fills a map from pixel key to colour through ReadColour,
 * then looks up each pixel's key in it. A header or colour line that cannot be read gives an empty
 * image.
 */
#include "platform/gui/win32/dialog/XpmImage.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

// "<key> c <colour>": a colour is "None" or "#RRGGBB".
bool ReadColour(const char* line, int charsPerPixel,
                std::map<std::string, std::uint32_t>& colours) {
    if (static_cast<int>(std::strlen(line)) < charsPerPixel)
        return false;
    const std::string key(line, static_cast<std::size_t>(charsPerPixel));
    // The search starts after the key, whose own characters may be spaces or a "c". The line ". c
    // #FF8000" gives the key "." and the colour 0xFFFF8000.
    const char* value = std::strstr(line + charsPerPixel, " c ");
    if (!value)
        return false;
    value += 3;
    unsigned rgb = 0;
    if (std::strcmp(value, "None") == 0)
        colours[key] = 0;
    else if (std::sscanf(value, "#%6x", &rgb) == 1)
        colours[key] = kOpaque | rgb;
    else
        return false;
    return true;
}

} // namespace

XpmImage ReadXpm(const char* const* xpm) {
    int width = 0, height = 0, colourCount = 0, charsPerPixel = 0;
    if (!xpm ||
        std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colourCount, &charsPerPixel) != 4 ||
        width <= 0 || height <= 0 || charsPerPixel <= 0)
        return {};
    std::map<std::string, std::uint32_t> colours;
    for (int i = 1; i <= colourCount; ++i) {
        if (!ReadColour(xpm[i], charsPerPixel, colours))
            return {};
    }
    XpmImage image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width * height));
    for (int row = 0; row < height; ++row) {
        // With the header "16 16 3 1" the colours are strings 1 to 3 and the rows 4 to 19.
        const std::string line = xpm[1 + colourCount + row];
        for (int column = 0; column < width; ++column) {
            const auto found =
                colours.find(line.substr(static_cast<std::size_t>(column * charsPerPixel),
                                         static_cast<std::size_t>(charsPerPixel)));
            // A key without a colour becomes a transparent pixel.
            image.pixels.push_back(found == colours.end() ? 0 : found->second);
        }
    }
    return image;
}
