#pragma once

#include <QWidget>

// A frameless outline of a rectangle on top of everything, which takes no input. Only the
// outline is part of the window, so nothing beneath it is covered, with or without a
// compositor.
class OutlineRect : public QWidget {
public:
    OutlineRect();

    void Place(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
};
