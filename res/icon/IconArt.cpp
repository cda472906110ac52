/*
 * Returns the program's icon at a requested pixel size, as stored pixel art when the resource has
 * exactly that size and otherwise painted with QPainter. Painting uses a grid of 32 by 32 units
 * that the painter scales to the target, so the shapes' coordinates stay the same at every size.
 * Layers go on in order, later ones covering earlier ones: rim, sea, land, grid lines, network.
 * Both routes end in Format_ARGB32.
 */
#include "IconArt.h"

#include "res/ResourceTables.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace {

// The pixel art's palette.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kCyan(0x00, 0xFF, 0xFF);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kMaroon(0x80, 0x00, 0x00);

// The design, on the 32-pixel art's grid: a globe whose land, meridians and parallels sit where
// the art has them, and the three linked nodes of the network on it.
const QPointF kCentre(16, 16);
constexpr double kRadius = 15;
const QPointF kNodes[] = {{24.5, 8.5}, {8, 20.5}, {23.5, 25.5}};

QPainterPath Globe(double radius) {
    QPainterPath path;
    path.addEllipse(kCentre, radius, radius);
    return path;
}

void DrawLand(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLime);
    painter.drawPolygon(QPolygonF(
        {{5, 4.5}, {9, 2.5}, {14, 2.5}, {14, 13}, {12, 14.5}, {7, 15}, {5, 12.5}, {2.5, 9}}));
    painter.setBrush(kGreen);
    painter.drawPolygon(QPolygonF({{19, 7},
                                   {23, 4.5},
                                   {27, 6.5},
                                   {29.5, 11},
                                   {29.5, 17},
                                   {28, 22},
                                   {25, 25},
                                   {21.5, 26},
                                   {20, 22},
                                   {19, 16},
                                   {18, 11}}));
    painter.drawPolygon(QPolygonF(
        {{7, 17}, {12, 16.5}, {16, 17}, {16, 21}, {14, 23.5}, {11, 24}, {8, 22}, {6, 19}}));
    painter.setBrush(kCyan);
    painter.drawEllipse(QPointF(9.5, 9.5), 2, 1.5);
}

// Below 32 pixels a line of the grid's width would fade: lines keep at least one pixel.
void DrawGrid(QPainter& painter, double line) {
    QPen thick(kTeal, 1.6 * line);
    QPen thin(kTeal, line);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(thick);
    painter.drawLine(QPointF(15, 0), QPointF(15, 32));
    painter.drawLine(QPointF(0, 16), QPointF(32, 16));
    painter.setPen(thin);
    painter.drawLine(QPointF(0, 6.5), QPointF(32, 6.5));
    painter.drawLine(QPointF(0, 25.5), QPointF(32, 25.5));
    // One ellipse supplies both side meridians; its half-height equals the globe's radius, so it
    // reaches the poles.
    painter.drawEllipse(QPointF(15.5, 16), 10.5, kRadius);
}

void DrawNetwork(QPainter& painter, double line) {
    painter.setPen(QPen(kYellow, 0.9 * line, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(kNodes[0], kNodes[1]);
    painter.drawLine(kNodes[1], kNodes[2]);
    painter.drawLine(kNodes[0], kNodes[2]);
    painter.setPen(QPen(kMaroon, 0.9 * line));
    painter.setBrush(Qt::white);
    // The discs follow the lines so that their white fill hides the line ends meeting at each
    // centre.
    for (const QPointF& node : kNodes)
        painter.drawEllipse(node, 1.6, 1.6);
}

QImage Drawn(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    // This width is in grid units, before scaling: at 16 pixels, 32 / 16 = 2 units times the scale
    // of 0.5 gives 1 pixel; at 64 pixels the minimum of 1 unit gives 2 pixels.
    const double line = std::max(1.0, 32.0 / size);
    painter.fillPath(Globe(kRadius), kNavy);
    // The clip stops at radius 13.8, which leaves 1.2 units of navy as the rim and trims the grid
    // lines that run from 0 to 32.
    painter.setClipPath(Globe(kRadius - 1.2));
    painter.fillPath(Globe(kRadius), kBlue);
    DrawLand(painter);
    DrawGrid(painter, line);
    // The lower right node reaches past the clip: its centre lies about 12.1 units from the
    // middle, and 1.6 for the disc plus at least 0.45 of outline makes 14.15.
    painter.setClipping(false);
    DrawNetwork(painter, line);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage IconAt(int size) {
    for (const IconImage& image : kMainIcon.images) {
        if (image.size == size)
            return QImage(image.xpm).convertToFormat(QImage::Format_ARGB32);
    }
    return Drawn(size);
}
