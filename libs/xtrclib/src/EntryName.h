// The name of an archive entry as UTF-8 (or a Unix host's bytes), from the bytes and hints its
// central record holds.
#ifndef XTRC_ENTRY_NAME_H
#define XTRC_ENTRY_NAME_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xtrc {

// What a central directory record says about its name.
struct RawName {
    std::string_view bytes;      // the name as stored
    std::uint16_t flags = 0;     // general-purpose bits; bit 11 marks a UTF-8 name
    std::uint8_t host = 0;       // high byte of "version made by"; 3 is Unix
    std::string_view extra;      // the record's extra fields
};

class PageReader;

// The name as UTF-8, taken from the first of these that applies:
//   bit 11 set and the bytes are UTF-8: the bytes;
//   an Info-ZIP Unicode Path extra field (0x7075) whose CRC-32 matches the bytes: its text,
//     when it names the same kind of entry (a trailing "/" or none, as the bytes) and is a
//     relative path with no ".." component;
//   bytes that are all ASCII, which every page reads alike: the bytes;
//   with automatic set (no page chosen), a Unix-host entry: its bytes, UTF-8 or not (Info-ZIP
//     zip writes UTF-8 names so, without bit 11, and a Unix file name is bytes: the file
//     extracted gets the same name);
//   otherwise none: the name is read in the archive's code page (NameInPage).
// The name ends at its first NUL byte, if any. A backslash stays a character of the name in a
// Unix-host entry; from any other host (DOS, Windows) it separates folders and becomes "/".
std::optional<std::string> NameOutsidePage(const RawName& raw, bool automatic);
// The same into name (its storage kept from call to call); false, name untouched, where the
// optional one gives none.
bool NameOutsidePage(const RawName& raw, bool automatic, std::string& name);

// The name read in the reader's page, separated as above; a name the page cannot read keeps
// its stored bytes (shown escaped where they are no UTF-8), so that two names never become one.
std::string NameInPage(const RawName& raw, PageReader& reader);

// The name as NameOutsidePage gives it for automatic, else its bytes read as code page 437.
std::string DecodeEntryName(const RawName& raw);

}  // namespace xtrc

#endif
