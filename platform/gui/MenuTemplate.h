#pragma once

#include "platform/core/WinDef.h"

#include <span>

// A menu as the resources describe it: items with command ids, or popups holding items.
// Texts are CP932; "&" marks the mnemonic.
struct MenuItem {
    UINT id; // 0 for a popup
    const char* text;
    const MenuItem* popup = nullptr;
    int popupCount = 0;
};

struct MenuTemplate {
    UINT id;
    std::span<const MenuItem> items;
};
