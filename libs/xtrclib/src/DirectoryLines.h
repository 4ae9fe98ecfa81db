// The directory as the list window shows it, held compactly: the fields of each entry's line
// in a plain row, each folder's path once, and the names after the folders back to back.
//
// GETZLIST hands the list window a source over these rows (ZListSource), so a line's text is
// made only when it is read, and GETZIPITEM and GETZIPPATH read the rows themselves. An entry
// takes its row (24 bytes), its name after the last "/" with a NUL, and its share of the
// folders.
#ifndef XTRC_DIRECTORY_LINES_H
#define XTRC_DIRECTORY_LINES_H

#include "Archive.h"
#include "CentralDirectory.h"
#include "ZListLine.h"

#include "arcwell/platform_cxx.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace xtrc {

class DirectoryLines {
public:
    struct Row {
        std::uint64_t size = 0;
        std::uint32_t folder = 0;  // in folders_
        std::uint32_t leaf = 0;    // where the name after the folder starts in leaves_
        std::uint16_t dos_date = 0;
        std::uint16_t dos_time = 0;
        std::uint8_t rate = 0;
        std::uint8_t flags = 0;    // kDirectory, kEncrypted
    };
    static constexpr std::uint8_t kDirectory = 1, kEncrypted = 2;

    std::size_t Count() const { return rows_.size(); }
    // The bytes the rows, names and folders take (their storage as allocated).
    std::size_t Bytes() const;
    std::size_t Folders() const { return folders_.size(); }
    const Row& At(std::size_t index) const { return rows_[index]; }
    // The folder part of a path, up to and including its last "/" ("" for none), and the
    // name after it ("" for a folder's own entry).
    std::string_view Folder(std::uint32_t folder) const;
    std::string_view Leaf(const Row& row) const;

    // Sets path to the whole path of the entry at index (in the archive's order) and answers
    // the fields of its line, whose path refers to path.
    LineFields Fields(std::uint32_t index, std::string& path) const;

private:
    friend class LinesBuilder;
    std::vector<Row> rows_;
    std::vector<std::uint32_t> folders_;  // where each folder's path starts in folder_text_
    std::string folder_text_;             // the folders' paths, each ended by a NUL
    std::string leaves_;                  // the names after the folders, each ended by a NUL
};

// Gathers the rows of entries taken in the archive's order.
class LinesBuilder : public EntrySink {
public:
    LinesBuilder();
    // Makes room for the rows declared, as many as the directory's size allows, and no
    // more than a million: the count is outside input.
    void Expect(std::uint64_t entries) override;
    Status Take(Entry&& entry) override;
    void Clear() override;
    // Takes an entry without giving it up.
    void Add(const Entry& entry);
    // The rows gathered; the builder is empty after.
    std::shared_ptr<const DirectoryLines> Finish();

private:
    std::uint32_t FolderOf(std::string_view folder);

    std::unique_ptr<DirectoryLines> lines_;
    std::unordered_map<std::string, std::uint32_t> ids_;  // folder path -> its number
    // The folders taken last, each with the last eight bytes of its path (fewer, for a short
    // one) that tell most folders apart before their paths are compared.
    struct Recent {
        std::uint32_t id = 0;
        std::uint64_t tail = 0;
    };
    std::array<Recent, 8> recent_{};
    std::size_t next_recent_ = 0;                          // the place of the next one taken
};

// The rows of an archive's entries.
std::shared_ptr<const DirectoryLines> LinesOf(const Archive& archive);

// The lines of a list window that GETZLIST filled: rows in an order (the positions of the
// rows, or none for the archive's order). A line's text is FormatLine's.
class ZListSource final : public ListLineSource {
public:
    ZListSource(std::shared_ptr<const DirectoryLines> lines, std::vector<std::uint32_t> order)
        : lines_(std::move(lines)), order_(std::move(order)) {}

    std::int32_t Count() const override { return static_cast<std::int32_t>(lines_->Count()); }
    void Text(std::int32_t index, std::string& text) const override;

    const std::shared_ptr<const DirectoryLines>& Lines() const { return lines_; }
    // The position in the archive's order of the line at index (0 <= index < Count()).
    std::uint32_t Position(std::int32_t index) const {
        return order_.empty() ? static_cast<std::uint32_t>(index) : order_[static_cast<std::size_t>(index)];
    }

private:
    std::shared_ptr<const DirectoryLines> lines_;
    std::vector<std::uint32_t> order_;
};

}  // namespace xtrc

#endif
