/*
 * Plays the system's caption animation between two rectangles, passed on as left, top, right and
 * bottom; other animations and null rectangles are refused.
 */
#include "platform/gui/AnimatedRects.h"

#include "platform/gui/win32/desktop/DesktopApi.h"

BOOL DrawAnimatedRects(int idAni, const RECT* from, const RECT* to) {
    if (idAni != IDANI_CAPTION || !from || !to)
        return FALSE;
    const int fromCorners[4] = {from->left, from->top, from->right, from->bottom};
    const int toCorners[4] = {to->left, to->top, to->right, to->bottom};
    return DesktopApi::AnimateCaption(fromCorners, toCorners) ? TRUE : FALSE;
}
