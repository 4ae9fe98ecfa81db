// Entry names: UTF-8 as flagged, as an Info-ZIP Unicode Path field gives it, a Unix host's
// bytes, or read in the archive's code page.
#include "EntryName.h"

#include "CodePage.h"

#include "arcwell/zipformat/ExtraField.h"

#include "arcwell/utf8.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace xtrc {

namespace {

constexpr std::uint16_t kUtf8Flag = 1u << 11;
constexpr std::uint8_t kUnixHost = 3;

// The UTF-8 text of a version-1 Unicode Path field whose CRC-32 matches the stored name.
std::optional<std::string_view> UnicodePath(std::string_view extra, std::string_view name) {
    const std::optional<std::string_view> block = arcwell::zipformat::FindExtra(extra, arcwell::zipformat::kUnicodePathTag);
    if (!block || block->size() < 5 || (*block)[0] != 1) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(block->data());
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    const std::string_view text = block->substr(5);
    if (arcwell::zipformat::Le32(p + 1) != crc || !IsValidUtf8(text)) return std::nullopt;
    return text;
}

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Whether a Unicode Path's text may stand for the stored name: the same kind of entry (a
// folder's name ends in "/"), and a relative path with no ".." component, so that the field
// can neither turn a file into a folder nor lead out of where the entry is put.
bool MayReplace(std::string_view text, std::string_view stored) {
    if (text.empty() || text.ends_with('/') != stored.ends_with('/')) return false;
    if (text.front() == '/' || text.front() == '\\') return false;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = text.size();
        if (text.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Only a Unix host's names keep a backslash as a character of the name: on the other hosts
// (DOS, Windows) it separates folders, as the peers read it, and becomes "/".
void Separate(std::string& name, std::uint8_t host) {
    if (host != kUnixHost) std::replace(name.begin(), name.end(), '\\', '/');
}

std::string Separated(std::string name, std::uint8_t host) {
    Separate(name, host);
    return name;
}

// Eight bytes at a time: no high bit in the whole word.
bool IsAscii(std::string_view bytes) {
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) return false;
    }
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// A Unix host's name is its bytes whatever they are, unless a page was chosen: file names
// there are bytes, and the file extracted must have the very name that was added.
bool NameOutsidePage(const RawName& raw, bool automatic, std::string& name) {
    const std::string_view stored = UpToNul(raw.bytes);
    std::string_view text;
    if ((raw.flags & kUtf8Flag) && IsValidUtf8(raw.bytes)) text = stored;
    else if (auto unicode = UnicodePath(raw.extra, raw.bytes); unicode && MayReplace(UpToNul(*unicode), stored))
        text = UpToNul(*unicode);
    else if (IsAscii(stored) || (automatic && raw.host == kUnixHost)) text = stored;
    else return false;
    name.assign(text);
    Separate(name, raw.host);
    return true;
}

std::optional<std::string> NameOutsidePage(const RawName& raw, bool automatic) {
    std::string name;
    if (!NameOutsidePage(raw, automatic, name)) return std::nullopt;
    return name;
}

std::string NameInPage(const RawName& raw, PageReader& reader) {
    const std::string_view stored = UpToNul(raw.bytes);
    std::string text;
    if (!reader.Read(stored, text)) text.assign(stored);
    return Separated(std::move(text), raw.host);
}

std::string DecodeEntryName(const RawName& raw) {
    if (std::optional<std::string> name = NameOutsidePage(raw, true)) return std::move(*name);
    return Separated(FromCp437(UpToNul(raw.bytes)), raw.host);
}

}  // namespace xtrc
