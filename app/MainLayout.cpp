// MainLayout.cpp - the arithmetic of tiling and arranging icons.
#include "MainLayout.h"

#include <algorithm>
#include <cmath>

// Computes rectangles from an area and a count or sizes; moving the windows is left to the caller.
// The functions share no state, so they can be called in any order. QRect's right() and bottom()
// name the last pixel inside, hence the + 1 wherever a true edge is needed.
QList<QRect> TileHorizontally(const QRect& area, int count) {
    QList<QRect> places;
    if (count <= 0) return places;
    // 5 windows give 2 columns, rows = 2 and longer = 1, so the columns hold 2 and 3.
    const int columns = static_cast<int>(std::floor(std::sqrt(static_cast<double>(count))));
    const int rows = count / columns;
    const int longer = count % columns;  // the last `longer` columns hold rows + 1
    int x = area.left();
    for (int column = 0; column < columns; ++column) {
        // Edges are taken from the full width, so rounding leaves no gap: 100 pixels in 3 columns
        // end at 33, 66 and 100.
        const int right = area.left() + area.width() * (column + 1) / columns;
        const int inColumn = rows + (column >= columns - longer ? 1 : 0);
        for (int row = 0; row < inColumn; ++row) {
            const int top = area.top() + area.height() * row / inColumn;
            const int bottom = area.top() + area.height() * (row + 1) / inColumn;
            places.append(QRect(x, top, right - x, bottom - top));
        }
        x = right;
    }
    return places;
}

QList<QRect> IconRow(const QRect& area, const QList<QSize>& sizes) {
    QList<QRect> places;
    int x = area.left();
    int bottom = area.bottom() + 1;
    int rowHeight = 0;
    for (const QSize& size : sizes) {
        // The first test keeps an icon wider than the area in the row it starts.
        if (x > area.left() && x + size.width() > area.right() + 1) {
            x = area.left();
            bottom -= rowHeight;
            rowHeight = 0;
        }
        places.append(QRect(QPoint(x, bottom - size.height()), size));
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    return places;
}

QRect NewWindowPlace(const QRect& area, const QRect& last, const QSize& designed, int step) {
    const QSize fits = designed.boundedTo(area.size());
    if (last.isNull()) return QRect(area.topLeft(), fits);
    const QPoint at = last.topLeft() + QPoint(step, step);
    const QSize left(area.right() + 1 - at.x(), area.bottom() + 1 - at.y());
    const QSize shown = fits.boundedTo(left);
    const bool tooSmall = shown.width() < designed.width() / 2 || shown.height() < designed.height() / 2;
    return tooSmall ? QRect(area.topLeft(), fits) : QRect(at, shown);
}

QList<QRect> CascadePlaces(const QRect& area, int count, int step, const QSize& smallest) {
    QList<QRect> places;
    if (count <= 0) return places;
    const int room = std::min(area.width() - smallest.width(), area.height() - smallest.height());
    // An 800 x 600 area with smallest 400 x 300 and step 30 has room 300 and cycle 11, so the
    // twelfth window is back at offset 0.
    const int cycle = std::max(room, 0) / std::max(step, 1) + 1;  // windows per stagger
    const int staggered = std::min(count, cycle);
    const QSize size(area.width() - (staggered - 1) * step, area.height() - (staggered - 1) * step);
    for (int i = 0; i < count; ++i) {
        const int offset = (i % cycle) * step;
        places.append(QRect(area.topLeft() + QPoint(offset, offset), size));
    }
    return places;
}
