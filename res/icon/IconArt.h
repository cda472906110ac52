#pragma once

#include <QImage>

// The program's icon at <size> pixels: the resource's pixel art where it has that size, else
// the same design drawn at that size.
QImage IconAt(int size);
