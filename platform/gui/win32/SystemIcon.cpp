/*
 * Turns XPM text into an HICON in two steps: the lines are parsed into a palette and a flat array
 * of pixels, which is then copied into a bitmap and made into an icon. A line that cannot be
 * parsed leaves the array empty, and that ends as a null icon. Finished icons stay in a map, so
 * asking again for the same picture gives the same handle.
 */
#include "platform/gui/win32/SystemIcon.h"

#include "platform/core/win32/WindowsApi.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct XpmHeader {
    int width = 0;
    int height = 0;
    int colours = 0;
    int charsPerPixel = 0;
};

// BGRA for an icon's 32-bit colour bitmap: opaque, or 0 for transparent.
using Pixel = std::uint32_t;

// The line "16 16 3 1" gives 16 by 16 pixels, three colours and one character per pixel. Zero and
// negative numbers are refused, so the later loops and sizes start from positive values.
bool ReadHeader(const char* line, XpmHeader& header) {
    return line &&
           std::sscanf(line, "%d %d %d %d", &header.width, &header.height, &header.colours,
                       &header.charsPerPixel) == 4 &&
           header.width > 0 && header.height > 0 && header.colours > 0 && header.charsPerPixel > 0;
}

// A colour line is the key, then its definition: with one character per pixel, ". c #FF8000"
// stores 0xFFFF8000 under ".".
bool ReadColour(const char* line, int charsPerPixel, std::map<std::string, Pixel>& palette) {
    if (!line || std::strlen(line) < static_cast<std::size_t>(charsPerPixel))
        return false;
    // The search starts behind the key, which may itself hold spaces or a "c".
    const char* value = std::strstr(line + charsPerPixel, " c ");
    if (!value)
        return false;
    value += 3;
    unsigned int rgb = 0;
    Pixel pixel = 0;
    if (std::sscanf(value, "#%6x", &rgb) == 1)
        pixel = 0xFF000000u | rgb;
    else if (std::strncmp(value, "None", 4) != 0)
        return false;
    palette[std::string(line, static_cast<std::size_t>(charsPerPixel))] = pixel;
    return true;
}

// Rows top to bottom; empty when the picture cannot be read.
std::vector<Pixel> ReadPixels(const char* const* xpm, XpmHeader& header) {
    if (!ReadHeader(xpm[0], header))
        return {};
    std::map<std::string, Pixel> palette;
    for (int i = 1; i <= header.colours; ++i)
        if (!ReadColour(xpm[i], header.charsPerPixel, palette))
            return {};
    // Counted in characters: 16 pixels of two characters each need a row of 32.
    const auto rowLength = static_cast<std::size_t>(header.width * header.charsPerPixel);
    std::vector<Pixel> pixels;
    for (int y = 0; y < header.height; ++y) {
        const char* row = xpm[1 + header.colours + y];
        if (!row || std::strlen(row) < rowLength)
            return {};
        for (std::size_t x = 0; x < rowLength; x += header.charsPerPixel) {
            auto found = palette.find(std::string(row + x, header.charsPerPixel));
            // A key without a colour spoils the whole picture, not just its pixel.
            if (found == palette.end())
                return {};
            pixels.push_back(found->second);
        }
    }
    return pixels;
}

HICON MakeIcon(const std::vector<Pixel>& pixels, const XpmHeader& header) {
    BITMAPV5HEADER info{};
    info.bV5Size = sizeof info;
    info.bV5Width = header.width;
    info.bV5Height = -header.height; // top-down
    info.bV5Planes = 1;
    info.bV5BitCount = 32;
    info.bV5Compression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    // Rows of 32-bit pixels have no padding, so the array fits the bitmap in one copy.
    std::memcpy(bits, pixels.data(), pixels.size() * sizeof(Pixel));
    // With a colour bitmap that has alpha, the mask only has to exist.
    HBITMAP mask = CreateBitmap(header.width, header.height, 1, 1, nullptr);
    ICONINFO icon{TRUE, 0, 0, mask, colour};
    HICON made = CreateIconIndirect(&icon);
    // CreateIconIndirect copies both bitmaps, so these are deleted whether or not it succeeded.
    DeleteObject(mask);
    DeleteObject(colour);
    return made;
}

} // namespace

int SystemIcon::SmallSize() {
    return GetSystemMetrics(SM_CXSMICON);
}

// The key is the address of the array and not its content, so the array has to stay in place
// unchanged. A failure is not stored: the next call parses the picture again.
void* SystemIcon::FromXpm(const char* const* xpm) {
    static std::map<const char* const*, HICON> made;
    if (!xpm)
        return nullptr;
    if (auto found = made.find(xpm); found != made.end())
        return found->second;
    XpmHeader header;
    const std::vector<Pixel> pixels = ReadPixels(xpm, header);
    HICON icon = pixels.empty() ? nullptr : MakeIcon(pixels, header);
    if (icon)
        made[xpm] = icon;
    return icon;
}
