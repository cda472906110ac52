/*
 * Answers screen size and cursor position from Qt, with 0 or FALSE when there is nothing to
 * report.
 */
#include "platform/gui/ScreenMetrics.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

int GetSystemMetrics(int index) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    switch (index) {
    case SM_CXSCREEN:
        // The whole screen, including what panels and taskbars cover, unlike availableGeometry.
        return screen->geometry().width();
    case SM_CYSCREEN:
        return screen->geometry().height();
    default:
        return 0;
    }
}

BOOL GetCursorPos(POINT* point) {
    if (!point)
        return FALSE;
    const QPoint position = QCursor::pos();
    *point = POINT{position.x(), position.y()};
    return TRUE;
}
