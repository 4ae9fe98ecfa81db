// TabStopDelegate.h - draws a row's tab-separated fields at the list's tab stops.
#ifndef ARCWELL_TABSTOPDELEGATE_H
#define ARCWELL_TABSTOPDELEGATE_H

#include <QFontMetrics>
#include <QString>
#include <QStyledItemDelegate>

#include <vector>

// One field of a row as it is shown and where it starts, in pixels from the left edge of the
// row text; cut when it shows less than the whole field.
struct TTabField {
    QString text;
    int x;
    bool cut = false;
};

// Splits text at its tab characters and places each field: the first at 0, each following
// one at the first stop (pixels, in the list's order) that lies beyond the end of the text
// before it. With no such stop a tab advances by one space. With a gap of 0 or more, a field
// that another follows is cut in the middle where it would come closer than half the gap to
// the next stop, so that the fields after it keep their columns.
std::vector<TTabField> LayoutTabFields(const QString& text, const QFontMetrics& metrics,
                                       const std::vector<int>& stops, int gap = -1);

// Paints each row as its fields at the tab stops, over the style's item background, and
// gives every row the same height.
class TTabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TTabStopDelegate(QObject* parent = nullptr);

    // The room a list keeps between a column's widest field and the next column.
    static int ColumnGap(const QFontMetrics& metrics) { return 2 * metrics.horizontalAdvance(QLatin1Char(' ')); }

    // The tab stops in pixels, in the list's order.
    const std::vector<int>& Stops() const { return stops_; }
    void SetStops(std::vector<int> stops) { stops_ = std::move(stops); }

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height) { itemHeight_ = height; }

    // Where the row text starts inside a row's rectangle.
    static int TextMargin(const QWidget* widget);

    // The fields of text as a row of width pixels shows them (cut ones marked), in metrics.
    std::vector<TTabField> Shown(const QString& text, const QFontMetrics& metrics, int width) const;
    // Whether a row of width pixels shows less than the whole of text.
    bool Cut(const QString& text, const QFontMetrics& metrics, int width) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::vector<int> stops_;
    int itemHeight_ = 16;
};

#endif
