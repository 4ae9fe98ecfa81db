// Draws a row's tab-separated fields at the list's tab stops.
#include "TabStopDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

std::vector<TTabField> LayoutTabFields(const QString& text, const QFontMetrics& metrics,
                                       const std::vector<int>& stops) {
    std::vector<TTabField> fields;
    int x = 0;
    for (const QString& field : text.split(QLatin1Char('\t'))) {
        if (!fields.empty()) {
            auto next = std::find_if(stops.begin(), stops.end(), [x](int stop) { return stop > x; });
            x = next != stops.end() ? *next : x + metrics.horizontalAdvance(QLatin1Char(' '));
        }
        fields.push_back({field, x});
        x += metrics.horizontalAdvance(field);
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
    for (const TTabField& field : LayoutTabFields(text, item.fontMetrics, stops_)) {
        const int width = row.right() - (left + field.x);
        if (width <= 0) break;
        const QString shown = item.fontMetrics.elidedText(field.text, Qt::ElideRight, width);
        painter->drawText(QRect(left + field.x, row.top(), width, row.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    painter->restore();
}

// Every row is ItemHeight high; its width is the view's, so it asks for none.
QSize TTabStopDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return QSize(1, itemHeight_); }
