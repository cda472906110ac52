#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/WinUser.h"

// IDANI_CAPTION: an outline moves from `from` to `to` (screen coordinates) over a few hundred
// milliseconds; the call returns when it has arrived. Timers and posted events are handled
// meanwhile, user input waits. FALSE for any other animation, for a call made while an
// animation runs, and at once where the desktop does not let the program place the outline.
BOOL DrawAnimatedRects(int idAni, const RECT* from, const RECT* to);
