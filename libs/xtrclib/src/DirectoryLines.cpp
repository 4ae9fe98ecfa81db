// Gathering the directory's rows, and the lines a list window reads from them.
#include "DirectoryLines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace xtrc {

namespace {

// Where text will start once appended to arena with its NUL; a listing past 4 GiB of text
// is refused as memory, as the offsets are 32-bit.
std::uint32_t Append(std::string& arena, std::string_view text) {
    if (arena.size() + text.size() + 1 > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("listing text");
    const auto at = static_cast<std::uint32_t>(arena.size());
    arena.append(text);
    arena.push_back('\0');
    return at;
}

}  // namespace

// Each text ends where the next one starts, less its NUL: the rows' names were appended in the
// rows' order, the folders in theirs.
std::string_view DirectoryLines::Folder(std::uint32_t folder) const {
    const std::size_t end = folder + 1 < folders_.size() ? folders_[folder + 1] : folder_text_.size();
    return std::string_view(folder_text_).substr(folders_[folder], end - folders_[folder] - 1);
}

std::string_view DirectoryLines::Leaf(const Row& row) const {
    const auto index = static_cast<std::size_t>(&row - rows_.data());
    const std::size_t end = index + 1 < rows_.size() ? rows_[index + 1].leaf : leaves_.size();
    return std::string_view(leaves_).substr(row.leaf, end - row.leaf - 1);
}

std::size_t DirectoryLines::Bytes() const {
    return sizeof *this + rows_.capacity() * sizeof(Row) + folders_.capacity() * sizeof(std::uint32_t) +
           folder_text_.capacity() + leaves_.capacity();
}

LineFields DirectoryLines::Fields(std::uint32_t index, std::string& path) const {
    const Row& row = rows_[index];
    const std::string_view folder = Folder(row.folder), leaf = Leaf(row);
    path.assign(folder);
    path.append(leaf);
    LineFields fields;
    fields.index = index;
    fields.size = row.size;
    fields.dos_date = row.dos_date;
    fields.dos_time = row.dos_time;
    fields.rate = row.rate;
    fields.is_directory = (row.flags & kDirectory) != 0;
    fields.encrypted = (row.flags & kEncrypted) != 0;
    fields.path = path;
    return fields;
}

LinesBuilder::LinesBuilder() { Clear(); }

void LinesBuilder::Expect(std::uint64_t entries) {
    constexpr std::uint64_t kMostReserved = 1u << 20;  // 24 MiB of rows: a count may lie
    lines_->rows_.reserve(static_cast<std::size_t>(std::min(entries, kMostReserved)));
}

Status LinesBuilder::Take(Entry&& entry) {
    Add(entry);
    return Ok();
}

void LinesBuilder::Clear() {
    lines_ = std::make_unique<DirectoryLines>();
    ids_.clear();
    next_recent_ = 0;
    recent_.fill(Recent{FolderOf(""), 0});
}

// Entries of a few folders mostly come together: the folders taken last are tried before
// the table of all.
std::uint32_t LinesBuilder::FolderOf(std::string_view folder) {
    std::uint64_t tail = 0;
    const std::size_t tail_size = std::min<std::size_t>(folder.size(), sizeof tail);
    if (tail_size > 0) std::memcpy(&tail, folder.data() + folder.size() - tail_size, tail_size);
    if (!lines_->folders_.empty())
        for (const Recent& recent : recent_)
            if (recent.tail == tail && lines_->Folder(recent.id) == folder) return recent.id;
    const auto [at, added] = ids_.try_emplace(std::string(folder), static_cast<std::uint32_t>(lines_->folders_.size()));
    if (added) {
        if (lines_->folders_.size() == std::numeric_limits<std::uint32_t>::max()) throw std::length_error("folders");
        lines_->folders_.push_back(Append(lines_->folder_text_, folder));
    }
    recent_[next_recent_] = Recent{at->second, tail};
    next_recent_ = (next_recent_ + 1) % recent_.size();
    return at->second;
}

void LinesBuilder::Add(const Entry& entry) {
    const LineFields fields = FieldsOf(entry, 0);
    DirectoryLines::Row row;
    row.size = fields.size;
    const std::string_view folder = fields.Directory();
    row.folder = FolderOf(folder);
    row.leaf = Append(lines_->leaves_, fields.path.substr(folder.size()));
    row.dos_date = fields.dos_date;
    row.dos_time = fields.dos_time;
    row.rate = fields.rate;
    row.flags = static_cast<std::uint8_t>((fields.is_directory ? DirectoryLines::kDirectory : 0) |
                                          (fields.encrypted ? DirectoryLines::kEncrypted : 0));
    lines_->rows_.push_back(row);
}

std::shared_ptr<const DirectoryLines> LinesBuilder::Finish() {
    std::shared_ptr<const DirectoryLines> done = std::move(lines_);
    Clear();
    return done;
}

std::shared_ptr<const DirectoryLines> LinesOf(const Archive& archive) {
    LinesBuilder builder;
    for (const Entry& entry : archive.entries) builder.Add(entry);
    return builder.Finish();
}

void ZListSource::Text(std::int32_t index, std::string& text) const {
    thread_local std::string path;
    FormatLine(lines_->Fields(Position(index), path), text);
}

}  // namespace xtrc
