#pragma once

class QWidget;

// Keeps a top-level window out of the taskbar and the pager while the desktop has a tray host.
// While it has none the window keeps its entry, so that it stays reachable when minimised.
void MarkSkipTaskbar(QWidget& window);

// Brings the shown marked windows in line with the tray host's presence now.
void RefreshSkipTaskbarMarks();
