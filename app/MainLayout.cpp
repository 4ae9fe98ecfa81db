// MainLayout.cpp - the arithmetic of tiling and arranging icons.
#include "MainLayout.h"

#include <algorithm>
#include <cmath>

QList<QRect> TileHorizontally(const QRect& area, int count) {
    QList<QRect> places;
    if (count <= 0) return places;
    const int columns = static_cast<int>(std::floor(std::sqrt(static_cast<double>(count))));
    const int rows = count / columns;
    const int longer = count % columns;  // the last `longer` columns hold rows + 1
    int x = area.left();
    for (int column = 0; column < columns; ++column) {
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
