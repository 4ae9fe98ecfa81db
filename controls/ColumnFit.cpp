// ColumnFit.cpp - the widest field of each column, and stops that fit them.
#include "ColumnFit.h"

#include <QString>

#include <algorithm>
#include <cmath>

TColumnFit::TColumnFit(const QFont& font) : metrics_(font) { SetFont(font); }

// One advance per printable ASCII character, unrounded; a control character measures as the
// font draws it, which the text path below handles.
void TColumnFit::SetFont(const QFont& font) {
    metrics_ = QFontMetrics(font);
    const QFontMetricsF exact(font);
    for (int c = 0; c < 128; ++c) ascii_[c] = c >= 0x20 && c < 0x7f ? exact.horizontalAdvance(QChar(c)) : -1;
    widest_.clear();
}

// The sum of the characters' advances for printable ASCII text, rounded up (kerning only
// ever narrows it), else the font's own measure of the text.
int TColumnFit::Width(std::string_view field) const {
    qreal width = 0;
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 128 || ascii_[byte] < 0) {
            return metrics_.horizontalAdvance(QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size())));
        }
        width += ascii_[byte];
    }
    return static_cast<int>(std::ceil(width));
}

bool TColumnFit::Add(std::string_view row) {
    bool grew = false;
    std::size_t column = 0;
    for (std::size_t start = 0;; ++column) {
        const std::size_t tab = row.find('\t', start);
        const std::size_t length = tab == std::string_view::npos ? std::string_view::npos : tab - start;
        const std::string_view field = row.substr(start, length);
        if (column >= widest_.size()) widest_.resize(column + 1, 0);
        if (!field.empty()) {
            const int width = Width(field);
            if (width > widest_[column]) {
                widest_[column] = width;
                grew = true;
            }
        }
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return grew;
}

bool TColumnFit::Widen(const TColumnFit& other) {
    bool grew = false;
    if (widest_.size() < other.widest_.size()) widest_.resize(other.widest_.size(), 0);
    for (std::size_t k = 0; k < other.widest_.size(); ++k) {
        if (other.widest_[k] > widest_[k]) {
            widest_[k] = other.widest_[k];
            grew = true;
        }
    }
    return grew;
}

std::vector<int> TColumnFit::Fit(const std::vector<int>& stops, int gap, int limit) const {
    std::vector<int> fitted = stops;
    for (std::size_t k = 1; k < fitted.size(); ++k) {
        const int widest = k - 1 < widest_.size() ? widest_[k - 1] : 0;
        const int designed = stops[k] - stops[k - 1];
        const int room = widest == 0 ? 0 : std::min(widest, std::max(designed, limit)) + gap;
        fitted[k] = std::max(stops[k], fitted[k - 1] + room);
    }
    return fitted;
}
