#pragma once

#include "platform/gui/IconResource.h"

// The system's icons for an icon resource, made once for each size and kept for the process:
// the image nearest the size wanted, the larger one of two as near. Null for a null resource.
namespace NativeIcons {

void* Big(HICON icon);
void* Small(HICON icon);
// Of `size` pixels, such as the notification area's at the current DPI: from the executable's
// icon group of the resource's id, else the resource's image nearest the size.
void* OfSize(HICON icon, int size);

} // namespace NativeIcons
