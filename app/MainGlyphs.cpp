// MainGlyphs.cpp - button pictures from the icon theme, with drawn 20 x 20 fallbacks.
#include "MainGlyphs.h"

#include <QPainter>
#include <QPixmap>

#include <functional>

namespace {
// Builds each button icon by asking the desktop theme for a named icon and, when that yields
// nothing usable, painting a picture onto a transparent pixmap. The functions at the end each pair
// a theme name with one drawing function, which ThemeOrDrawn runs on a painter it has already set
// up. The drawing functions use fixed coordinates meant for a square of this size, so changing the
// constant alone does not rescale them.
constexpr int kGlyphSize = 20;

// The theme's icon called name when it renders at glyph size, else the drawn picture.
QIcon ThemeOrDrawn(const char* name, const std::function<void(QPainter&)>& draw) {
    QIcon themed = QIcon::fromTheme(name);
    // A theme icon can exist and still render nothing at this size, so the pixmap is tested too.
    if (!themed.isNull() && !themed.pixmap(kGlyphSize).isNull()) return themed;
    QPixmap pixmap(kGlyphSize, kGlyphSize);
    // A new QPixmap starts with undefined pixels, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(pixmap);
}

void DrawOpenFolder(QPainter& p) {
    p.setPen(QPen(QColor(0x80, 0x60, 0x10), 1));
    p.setBrush(QColor(0xe8, 0xb8, 0x40));
    p.drawPolygon(QPolygonF({{2, 5}, {7, 5}, {9, 7}, {16, 7}, {16, 16}, {2, 16}}));
    p.setBrush(QColor(0xf8, 0xd8, 0x70));
    p.drawPolygon(QPolygonF({{4, 10}, {19, 10}, {16, 16}, {2, 16}}));
}

void DrawOpenDoor(QPainter& p) {
    p.setPen(QPen(QColor(0x40, 0x30, 0x20), 1));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRect(QRectF(4, 2, 10, 16));
    p.setBrush(QColor(0xb0, 0x70, 0x30));
    p.drawPolygon(QPolygonF({{4, 2}, {10, 4}, {10, 19}, {4, 18}}));
    p.setBrush(QColor(0xf0, 0xd0, 0x40));
    p.drawEllipse(QPointF(8.5, 11), 0.9, 0.9);
}

void DrawPlus(QPainter& p) {
    p.setPen(QPen(QColor(0x20, 0x80, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 4), QPointF(10, 16));
    p.drawLine(QPointF(4, 10), QPointF(16, 10));
}

void DrawCross(QPainter& p) {
    p.setPen(QPen(QColor(0xb0, 0x20, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
}
}  // namespace

QIcon OpenFolderGlyph() { return ThemeOrDrawn("document-open", DrawOpenFolder); }
QIcon OpenDoorGlyph() { return ThemeOrDrawn("application-exit", DrawOpenDoor); }
QIcon SelectGlyph() { return ThemeOrDrawn("list-add", DrawPlus); }
QIcon ClearGlyph() { return ThemeOrDrawn("edit-clear", DrawCross); }
