/*
 * Measures an icon by its colour bitmap, or its mask when it has none, and deletes both copies
 * GetIconInfo made.
 */
#include "tests/win32/IconPixels.h"

#include "platform/core/win32/WindowsApi.h"

int IconWidth(void* icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(static_cast<HICON>(icon), &info))
        return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}
