#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The system's popup menu for the tray, in standard types for the layer's units.
namespace PopupMenu {

struct Item {
    std::uint32_t id;
    std::wstring text;
};

// Opens the items at (x, y) in screen coordinates, owned by the tray's window, and returns the
// chosen item's id when it closes, 0 when the user chose nothing. Either mouse button chooses.
std::uint32_t Track(const std::vector<Item>& items, int x, int y);

} // namespace PopupMenu
