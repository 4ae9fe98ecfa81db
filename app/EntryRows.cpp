// EntryRows.cpp - the archive window's rows, made from the component's directory on demand.
#include "EntryRows.h"

#include "ListingRow.h"
#include "ZipItemRow.h"

// Every entry kept needs no list of its own: row and entry index are then the same.
void TEntryRows::List(const TRowFilter& filter) {
    Clear();
    if (!unZip_.Active()) return;
    const std::int32_t entries = unZip_.FilesInZip();
    if (filter.KeepsAll()) {
        count_ = entries;
        return;
    }
    all_ = false;
    std::string path;
    for (std::int32_t i = 0; i < entries; ++i) {
        if (EntryPath(i, path) && filter.Keeps(path)) kept_.push_back(i);
    }
    kept_.shrink_to_fit();
    count_ = static_cast<std::int32_t>(kept_.size());
}

void TEntryRows::Clear() {
    count_ = 0;
    all_ = true;
    kept_ = {};
    objects_.clear();
}

std::string TEntryRows::Text(std::int32_t row) const {
    if (row < 0 || row >= count_ || !unZip_.GetItem(Entry(row), item_)) return {};
    return ListingRowText(item_);
}

std::string TEntryRows::Path(std::int32_t row) const {
    std::string path;
    if (row < 0 || row >= count_ || !EntryPath(Entry(row), path)) return {};
    return path;
}

// The component's path read, or else its item's, for a binding that answers no paths.
bool TEntryRows::EntryPath(std::int32_t entry, std::string& path) const {
    if (unZip_.GetPath(entry, path)) return true;
    if (!unZip_.GetItem(entry, item_)) return false;
    path = ZipItemPath(item_);
    return true;
}

void* TEntryRows::Object(std::int32_t row) const {
    std::unique_ptr<TFilePath>& object = objects_[row];
    if (!object) object = std::make_unique<TFilePath>(Path(row));
    return object.get();
}
