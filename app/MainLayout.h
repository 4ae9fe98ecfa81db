// MainLayout.h - where the frame's Window menu puts archive windows: horizontal tiling and the
// row of minimized windows along the bottom, which the MDI area has no call for.
#ifndef ARCWELL_MAINLAYOUT_H
#define ARCWELL_MAINLAYOUT_H

#include <QList>
#include <QRect>
#include <QSize>

// Places for count windows sharing area without overlap, in the desktop's horizontal tiling:
// floor(sqrt(count)) columns side by side, each split into rows, the last columns taking one
// row more when count does not divide evenly. Two or three windows each get a full-width row.
QList<QRect> TileHorizontally(const QRect& area, int count);

// Places for minimized windows of the given sizes: left to right along the bottom of area,
// starting a new row above when the next one would pass the right edge.
QList<QRect> IconRow(const QRect& area, const QList<QSize>& sizes);

#endif
