// Entry names: UTF-8 as flagged, as an Info-ZIP Unicode Path field gives it, a Unix host's
// bytes, or CP437.
#include "EntryName.h"

#include "arcwell/zipformat/ExtraField.h"

#include "arcwell/utf8.h"

#include <zlib.h>

#include <algorithm>
#include <optional>

namespace xtrc {

namespace {

constexpr std::uint16_t kUtf8Flag = 1u << 11;
constexpr std::uint8_t kUnixHost = 3;

// Code points of the bytes 0x80..0xFF in code page 437; 0x00..0x7F are ASCII.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

std::string FromCp437(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text.push_back(c);
            continue;
        }
        const char16_t point = kCp437High[byte - 0x80];
        if (point < 0x800) {
            text.push_back(static_cast<char>(0xC0 | (point >> 6)));
        } else {
            text.push_back(static_cast<char>(0xE0 | (point >> 12)));
            text.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        }
        text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
    return text;
}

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
std::string Separated(std::string name, std::uint8_t host) {
    if (host != kUnixHost) std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// A Unix host's name is its bytes whatever they are: file names there are bytes, and the
// file extracted must have the very name that was added.
std::string Decoded(const RawName& raw) {
    const std::string_view stored = UpToNul(raw.bytes);
    if ((raw.flags & kUtf8Flag) && IsValidUtf8(raw.bytes)) return std::string(stored);
    if (auto text = UnicodePath(raw.extra, raw.bytes); text && MayReplace(UpToNul(*text), stored))
        return std::string(UpToNul(*text));
    if (raw.host == kUnixHost) return std::string(stored);
    return FromCp437(stored);
}

}  // namespace

std::string DecodeEntryName(const RawName& raw) { return Separated(Decoded(raw), raw.host); }

}  // namespace xtrc
