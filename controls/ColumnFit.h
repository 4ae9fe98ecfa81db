// ColumnFit.h - the widest field of each column of a list's rows, and the tab stops that
// give every column room for it.
#ifndef ARCWELL_COLUMNFIT_H
#define ARCWELL_COLUMNFIT_H

#include <QFontMetrics>
#include <QFontMetricsF>

#include <array>
#include <string_view>
#include <vector>

// Keeps, per column (the fields of a row in order, separated by tabs), the width in pixels
// of its widest field so far, in one font. Measuring costs a table look-up per character of
// ASCII text, so that 100,000 rows are measured as they are added; other text is measured
// by the font. Columns only grow until Clear.
class TColumnFit {
public:
    explicit TColumnFit(const QFont& font);

    // Measures in font from now on and forgets the widths measured so far.
    void SetFont(const QFont& font);
    // Takes the fields of one row (UTF-8); answers whether a column grew.
    bool Add(std::string_view row);
    void Clear() { widest_.clear(); }
    // Widens each column to other's widest field where that is wider; answers whether one grew.
    bool Widen(const TColumnFit& other);

    const std::vector<int>& Widest() const { return widest_; }

    // The stops (pixels, ascending) moved right where a column needs more room: stop k is
    // at least stop k - 1 plus the widest field of column k - 1 plus gap, the widest field
    // counting at most max(its designed width, limit). No stop moves left.
    std::vector<int> Fit(const std::vector<int>& stops, int gap, int limit) const;

private:
    int Width(std::string_view field) const;

    QFontMetrics metrics_;
    std::array<qreal, 128> ascii_{};
    std::vector<int> widest_;
};

#endif
