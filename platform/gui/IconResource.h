#pragma once

#include "platform/core/WinDef.h"

#include <span>

// An icon resource: the same picture at several sizes, each an XPM image.
struct IconImage {
    int size;
    const char* const* xpm;
};

struct IconResource {
    UINT id;
    std::span<const IconImage> images;
};

// An icon loaded from the resources; null when there is none.
using HICON = const IconResource*;
