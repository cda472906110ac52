// Build tool: writes one size of the program's icon as a PNG file for the desktop's icon
// theme, so that the only picture in the sources is the icon resource itself.
//
// Usage: icon_exporter <size> <output.png>

#include "res/ResourceTables.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

const IconImage* FindImage(int size) {
    for (const IconImage& image : kMainIcon.images) {
        if (image.size == size)
            return &image;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_exporter <size> <output.png>\n");
        return 2;
    }
    const IconImage* image = FindImage(std::atoi(argv[1]));
    if (!image) {
        std::fprintf(stderr, "icon_exporter: the icon has no %s-pixel image\n", argv[1]);
        return 1;
    }
    QImage picture(image->xpm);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "icon_exporter: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
