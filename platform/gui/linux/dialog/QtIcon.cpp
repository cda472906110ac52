/*
 * Collects an icon's images into one QIcon, from which Qt picks by size.
 */
#include "platform/gui/linux/dialog/QtIcon.h"

#include <QPixmap>

QIcon ToQIcon(HICON icon) {
    QIcon qicon;
    if (icon) {
        for (const IconImage& image : icon->images)
            qicon.addPixmap(QPixmap(image.xpm));
    }
    return qicon;
}
