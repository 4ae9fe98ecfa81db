// Draws a row's tab-separated fields at the list's tab stops.
#include "TabStopDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

// Splits a row's text at its tabs, places each field at a tab stop and paints the fields over the
// background the style draws. LayoutTabFields sets positions and cuts fields at their column's
// end; Shown then cuts or drops what passes the row's right edge. Both paint and Cut go through
// Shown, so Cut's answer matches what is drawn when text, font metrics and width are the same.
std::vector<TTabField> LayoutTabFields(const QString& text, const QFontMetrics& metrics,
                                       const std::vector<int>& stops, int gap) {
    std::vector<TTabField> fields;
    const QStringList parts = text.split(QLatin1Char('\t'));
    int x = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            // Here x is where the previous field's text ended, so an overlong field pushes the
            // next one on: with stops 100 and 200, text ending at 120 puts the next field at 200.
            // Past the last stop, fields are one space apart.
            auto next = std::find_if(stops.begin(), stops.end(), [x](int stop) { return stop > x; });
            x = next != stops.end() ? *next : x + metrics.horizontalAdvance(QLatin1Char(' '));
        }
        TTabField field{parts[i], x};
        int width = metrics.horizontalAdvance(field.text);
        const auto column = std::find_if(stops.begin(), stops.end(), [x](int stop) { return stop > x; });
        // A negative gap turns cutting off, and the last field is left to Shown. With x 0, a stop
        // at 100 and gap 10, text wider than 95 is elided to 95, so the next field still starts at
        // 100.
        if (gap >= 0 && i + 1 < parts.size() && column != stops.end() && x + width > *column - gap / 2) {
            field.text = metrics.elidedText(field.text, Qt::ElideMiddle, std::max(*column - gap / 2 - x, 0));
            field.cut = true;
            width = metrics.horizontalAdvance(field.text);
        }
        fields.push_back(field);
        x += width;
    }
    return fields;
}

TTabStopDelegate::TTabStopDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

int TTabStopDelegate::TextMargin(const QWidget* widget) {
    const QStyle* style = widget ? widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

// The style draws the background, selection and focus of the row; the fields are drawn
// here, each cut at the row's right edge.
void TTabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // Cleared so that the style does not draw the whole text, tabs included, under the fields.
    item.text.clear();
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect row = option.rect;
    const int left = row.left() + TextMargin(widget);
    for (const TTabField& field : Shown(text, item.fontMetrics, row.right() - left)) {
        const QRect place(left + field.x, row.top(), row.right() - (left + field.x), row.height());
        painter->drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, field.text);
    }
    painter->restore();
}

// Fields cut at their column's end, and the last ones cut at the row's right edge; a field
// that starts past the edge is not shown.
std::vector<TTabField> TTabStopDelegate::Shown(const QString& text, const QFontMetrics& metrics, int width) const {
    std::vector<TTabField> fields = LayoutTabFields(text, metrics, stops_, ColumnGap(metrics));
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        const int room = width - field->x;
        if (room <= 0) {
            // Positions never decrease along the row, so every later field is past the edge too.
            // The erase invalidates the iterator, hence the immediate return.
            fields.erase(field, fields.end());
            return fields;
        }
        if (metrics.horizontalAdvance(field->text) > room) {
            field->text = metrics.elidedText(field->text, Qt::ElideRight, room);
            field->cut = true;
        }
    }
    return fields;
}

bool TTabStopDelegate::Cut(const QString& text, const QFontMetrics& metrics, int width) const {
    const std::vector<TTabField> fields = Shown(text, metrics, width);
    if (std::any_of(fields.begin(), fields.end(), [](const TTabField& field) { return field.cut; })) return true;
    const QStringList parts = text.split(QLatin1Char('\t'));
    // Shown drops fields only from the end, so its count is the index of the first dropped part.
    // Dropped empty parts hide nothing and do not count as cut.
    return std::any_of(parts.begin() + static_cast<qsizetype>(fields.size()), parts.end(),
                       [](const QString& part) { return !part.isEmpty(); });
}

// Every row is ItemHeight high; its width is the view's, so it asks for none.
QSize TTabStopDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return QSize(1, itemHeight_); }
