#pragma once

class QWidget;

// What top-level windows tell an X11 window manager beyond what Qt tells it.

// Keeps a top-level window out of the taskbar and the pager while the desktop has a tray host.
// While it has none the window keeps its entry, so that it stays reachable when minimised.
void MarkSkipTaskbar(QWidget& window);

// Brings the shown marked windows in line with the tray host's presence now.
void RefreshSkipTaskbarMarks();

// To be called before a hidden window is shown again: it then maps in the normal state even
// after it was minimised once.
void ClearIconicInitialState(const QWidget& window);
