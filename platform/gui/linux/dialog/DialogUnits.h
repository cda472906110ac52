#pragma once

#include <QRect>

class QFont;

// Dialog units of a font: a horizontal unit is a quarter of the font's average character
// width, a vertical unit an eighth of its character height.
class DialogUnits {
public:
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}
    // The average width is taken over the 52 Latin letters and rounded.
    static DialogUnits ForFont(const QFont& font);

    // Position and size are converted separately, each rounded to the nearest pixel.
    QRect ToPixels(int x, int y, int cx, int cy) const;

private:
    int m_baseX;
    int m_baseY;
};
