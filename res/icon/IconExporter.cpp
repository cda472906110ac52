// Build tool: writes the program's icon for the desktop's icon theme (one size as a PNG) and for
// the Windows executable (every size in one .ico), so that the only pictures in the sources are
// the icon resource's own. Sizes that the resource holds are its pixel art as it is; the others
// are drawn from the same design (IconArt.cpp), never scaled from a smaller picture.
//
// Usage: icon_exporter <size> <output.png>
//        icon_exporter --ico <output.ico> <size>...

#include "IconArt.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void PutWord(QByteArray& out, quint16 value) {
    out.append(char(value & 0xFF)).append(char(value >> 8));
}

void PutLong(QByteArray& out, quint32 value) {
    PutWord(out, quint16(value & 0xFFFF));
    PutWord(out, quint16(value >> 16));
}

// A 32-bit DIB as icons hold it: double height, the colour rows bottom-up, then the AND mask.
QByteArray DibImage(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int size = image.width();
    const int maskStride = ((size + 31) / 32) * 4;
    QByteArray out;
    PutLong(out, 40);
    PutLong(out, quint32(size));
    PutLong(out, quint32(size * 2));
    PutWord(out, 1);
    PutWord(out, 32);
    PutLong(out, 0);
    PutLong(out, quint32(size * size * 4 + maskStride * size));
    for (int i = 0; i < 4; ++i)
        PutLong(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        // Format_ARGB32 lies in memory as B, G, R, A on a little-endian host, as the DIB wants.
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), size * 4);
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

// The 256-pixel image goes in as PNG, as Windows' own icons hold it.
QByteArray EntryImage(const QImage& image) {
    if (image.width() < 256)
        return DibImage(image);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

bool WriteIco(const QString& path, const QList<int>& sizes) {
    QList<QByteArray> images;
    for (int size : sizes)
        images.append(EntryImage(IconAt(size)));
    QByteArray out;
    PutWord(out, 0);
    PutWord(out, 1);
    PutWord(out, quint16(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = sizes[i];
        out.append(char(size >= 256 ? 0 : size)).append(char(size >= 256 ? 0 : size));
        out.append('\0').append('\0');
        PutWord(out, 1);
        PutWord(out, 32);
        PutLong(out, quint32(images[i].size()));
        PutLong(out, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images)
        out.append(image);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

bool ValidSize(int size) {
    return size >= 8 && size <= 256;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--ico") == 0) {
        QList<int> sizes;
        for (int i = 3; i < argc; ++i) {
            sizes.append(std::atoi(argv[i]));
            if (!ValidSize(sizes.back())) {
                std::fprintf(stderr, "icon_exporter: no icon of size %s\n", argv[i]);
                return 2;
            }
        }
        if (!WriteIco(QString::fromLocal8Bit(argv[2]), sizes)) {
            std::fprintf(stderr, "icon_exporter: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 3 || !ValidSize(std::atoi(argv[1]))) {
        std::fprintf(stderr, "usage: icon_exporter <size> <output.png>\n"
                             "       icon_exporter --ico <output.ico> <size>...\n");
        return 2;
    }
    if (!IconAt(std::atoi(argv[1])).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "icon_exporter: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
