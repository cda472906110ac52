#pragma once

class QWidget;

// Keeps a top-level window out of the taskbar and the pager, each time it is shown.
void MarkSkipTaskbar(QWidget& window);
