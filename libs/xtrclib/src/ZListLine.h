// The lines that GETZLIST writes into a list window: one per entry, holding all that
// GETZIPITEM gives, so reading an item never goes back to the archive.
//
// A line is a fixed-width head of hexadecimal fields, then the entry's path as it stands:
//
//   Z1 IIIIIIII SSSSSSSSSSSSSSSS DDDDTTTT RR F path...
//   0  3        12               29  33   38 41 43
//
//   Z1   form of the line (a line of another form is refused)
//   I    the entry's index in the archive's order (8 digits)
//   S    uncompressed size (16 digits)
//   D T  DOS date and time of the entry (4 digits each)
//   R    compression rate in percent, 00 to 64 (0 to 100)
//   F    flags: 1 directory, 2 encrypted
//   path the entry's UTF-8 path; a directory's ends in "/"
#ifndef XTRC_ZLIST_LINE_H
#define XTRC_ZLIST_LINE_H

#include "Archive.h"
#include "xtrclib.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace xtrc {

// The fields of one line; path refers to the text it was read from or made of.
struct LineFields {
    std::uint32_t index = 0;
    std::uint64_t size = 0;
    std::uint16_t dos_date = 0;
    std::uint16_t dos_time = 0;
    std::uint8_t rate = 0;
    bool is_directory = false;
    bool encrypted = false;
    std::string_view path;

    // The path's directory part, up to and including its last "/", and the name after it.
    std::string_view Directory() const;
    std::string_view Name() const;
};

// The fields of an archive entry at index in the archive's order.
LineFields FieldsOf(const Entry& entry, std::uint32_t index);

// Writes the line of fields into line (replacing what it held).
void FormatLine(const LineFields& fields, std::string& line);

// Reads a line written by FormatLine. False for a line of another form.
bool ParseLine(std::string_view line, LineFields& fields);

// Fills item from fields: name and directory cut at a character boundary to fit the record.
void FillItem(const LineFields& fields, TRawZipItem& item);

}  // namespace xtrc

#endif
