// The filter box's matching.
#include "RowFilter.h"

#include "EntryPattern.h"

TRowFilter::TRowFilter(const QString& pattern) {
    const QString trimmed = pattern.trimmed();
    wildcard_ = IsWildcard(trimmed.toStdString());
    text_ = (wildcard_ ? trimmed : trimmed.toCaseFolded()).toStdString();
}

namespace {

// Folds an ASCII path as QString::toCaseFolded would, into folded; answers false, folded
// then unspecified, for a path with any other character.
bool FoldAscii(std::string_view path, std::string& folded) {
    folded.resize(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if (byte >= 0x80) return false;
        folded[i] = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
    }
    return true;
}

}  // namespace

// Paths are UTF-8: the wildcard is matched as every pattern of entry paths is (EntryPattern.h,
// "*" crossing "/"); a substring is looked for in the path folded as the pattern was. Most
// paths are ASCII, folded here without a QString, as a filter reads every entry's path.
bool TRowFilter::Keeps(std::string_view path) const {
    if (text_.empty()) return true;
    if (wildcard_) return PathMatches(text_, path);
    thread_local std::string ascii;
    if (FoldAscii(path, ascii)) return ascii.find(text_) != std::string::npos;
    const QString folded = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())).toCaseFolded();
    return folded.toStdString().find(text_) != std::string::npos;
}
