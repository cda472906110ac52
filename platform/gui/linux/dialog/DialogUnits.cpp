/*
 * Measures a font to get its two base units and scales template coordinates by them into pixels.
 */
#include "platform/gui/linux/dialog/DialogUnits.h"

#include <QFontMetrics>

namespace {

// number * numerator / denominator, rounded half away from zero.
int MulDiv(int number, int numerator, int denominator) {
    const long long product = static_cast<long long>(number) * numerator;
    // Integer division truncates, so half the divisor is added away from zero first: 3 * 7 / 4 is
    // (21 + 2) / 4 = 5, and -3 gives -5.
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

} // namespace

DialogUnits DialogUnits::ForFont(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Adding one before halving rounds to nearest: 391 pixels over 52 letters give 15, then 16 / 2
    // = 8.
    return DialogUnits((letters / 26 + 1) / 2, metrics.height());
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
    return QRect(MulDiv(x, m_baseX, 4), MulDiv(y, m_baseY, 8), MulDiv(cx, m_baseX, 4),
                 MulDiv(cy, m_baseY, 8));
}
