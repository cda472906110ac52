#pragma once

#include "platform/core/WinDef.h"

#include <span>

// A dialog as the resources describe it. Positions and sizes are in dialog units of the
// template's font; texts are CP932.

enum class ControlClass { Button, Edit, Static };

struct DialogItem {
    int id; // -1 for a control that is never addressed
    ControlClass kind;
    const char* text;
    DWORD style;
    short x, y, cx, cy;
};

struct DialogFont {
    const char* face;
    int pointSize;
};

struct DialogTemplate {
    UINT id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy; // cx and cy are the client area
    const char* caption;
    DialogFont font;
    std::span<const DialogItem> items;
};
