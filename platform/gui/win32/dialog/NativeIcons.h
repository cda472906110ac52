#pragma once

#include "platform/gui/IconResource.h"

// The system's icons for an icon resource, made once and kept for the process: the image
// nearest the system's big or small icon size. Null for a null resource.
namespace NativeIcons {

void* Big(HICON icon);
void* Small(HICON icon);

} // namespace NativeIcons
