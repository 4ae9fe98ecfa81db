// The filter box's matching.
#include "RowFilter.h"

#include "EntryPattern.h"

TRowFilter::TRowFilter(const QString& pattern) {
    const QString trimmed = pattern.trimmed();
    wildcard_ = IsWildcard(trimmed.toStdString());
    text_ = (wildcard_ ? trimmed : trimmed.toCaseFolded()).toStdString();
}

// Paths are UTF-8: the wildcard is matched as every pattern of entry paths is (EntryPattern.h,
// "*" crossing "/"); a substring is looked for in the path folded as the pattern was.
bool TRowFilter::Keeps(std::string_view path) const {
    if (text_.empty()) return true;
    if (wildcard_) return PathMatches(text_, path);
    const QString folded = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())).toCaseFolded();
    return folded.toStdString().find(text_) != std::string::npos;
}
