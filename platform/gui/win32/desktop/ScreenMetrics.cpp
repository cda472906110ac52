/*
 * Answers the screen's size and the cursor's position through DesktopApi; another metric gives 0
 * and a null point FALSE.
 */
#include "platform/gui/ScreenMetrics.h"

#include "platform/gui/win32/desktop/DesktopApi.h"

int GetSystemMetrics(int index) {
    if (index != SM_CXSCREEN && index != SM_CYSCREEN)
        return 0;
    return DesktopApi::ScreenSize(index == SM_CXSCREEN);
}

BOOL GetCursorPos(POINT* point) {
    if (!point)
        return FALSE;
    int x = 0, y = 0;
    DesktopApi::CursorPos(x, y);
    *point = POINT{x, y};
    return TRUE;
}
