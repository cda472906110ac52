#pragma once

#include "platform/gui/IconResource.h"

// The system's icons for an icon resource, made once for each size and kept for the process:
// the image nearest the size wanted, the larger one of two as near. Null for a null resource.
namespace NativeIcons {

void* Big(HICON icon);
void* Small(HICON icon);
// Of the image nearest `size` pixels, such as the notification area's at the current DPI.
void* OfSize(HICON icon, int size);

} // namespace NativeIcons
