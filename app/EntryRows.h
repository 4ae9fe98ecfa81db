// EntryRows.h - the archive window's rows: the entries of TUnZip20's directory that the
// filter box keeps, each made into its listing row only when the list asks for it.
#ifndef ARCWELL_ENTRYROWS_H
#define ARCWELL_ENTRYROWS_H

#include "RowFilter.h"
#include "RowPath.h"
#include "UnZip20.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// A row is an index into the component's directory: none of its text is held, so a listing
// of every entry costs nothing per row, and a filtered one four bytes per row kept. The
// component's directory must stay as it was listed until the rows are listed again or
// cleared (a refresh, a sort and a new filter list them again).
class TEntryRows : public TPathRows {
public:
    explicit TEntryRows(TUnZip20& unZip) : unZip_(unZip) {}

    // Lists the entries of the component's directory that filter keeps, in the directory's
    // order; none when the component is not active. An entry whose path the component
    // refuses is left out by a filter that keeps only some.
    void List(const TRowFilter& filter);
    void Clear();

    std::int32_t Count() const override { return count_; }
    // The listing row of the row's entry (ListingRowText), "" when the component refuses it.
    std::string Text(std::int32_t row) const override;
    // A TFilePath holding the row's path, made when first asked for; it lives until the rows
    // are listed again or cleared.
    void* Object(std::int32_t row) const override;
    // The whole path of the row's entry, "" when the component refuses it.
    std::string Path(std::int32_t row) const override;

private:
    std::int32_t Entry(std::int32_t row) const { return all_ ? row : kept_[static_cast<std::size_t>(row)]; }
    // Sets path to the whole path of entry of the component's directory; answers false when
    // the component refuses the entry.
    bool EntryPath(std::int32_t entry, std::string& path) const;

    TUnZip20& unZip_;
    std::int32_t count_ = 0;
    bool all_ = true;
    std::vector<std::int32_t> kept_;
    mutable std::unordered_map<std::int32_t, std::unique_ptr<TFilePath>> objects_;
    mutable TZipItem item_;
};

#endif
