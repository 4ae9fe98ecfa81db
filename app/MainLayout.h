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

// Where a new window of the designed size goes: step pixels down and right of the last one
// (at the area's top left when there is none), its size cut to what the area leaves from
// there, so its title bar and its bottom edge stay inside. Back at the top left once less
// than half the designed size would remain.
QRect NewWindowPlace(const QRect& area, const QRect& last, const QSize& designed, int step);

// Places for count overlapping windows, each step pixels down and right of the one before,
// all of one size that keeps the last inside area. The stagger starts again at the top left
// when it would leave the windows smaller than smallest.
QList<QRect> CascadePlaces(const QRect& area, int count, int step, const QSize& smallest);

#endif
