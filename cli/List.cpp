// List.cpp - the list command.
#include "List.h"

#include "EntryPattern.h"
#include "Language.h"
#include "Output.h"
#include "StandardStreams.h"
#include "UnZip20.h"
#include "Warnings.h"
#include "ZipItemRow.h"

#include "arcwell/utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A method's name as listings show it; a method without one by its number.
std::string MethodName(std::int32_t method) {
    switch (method) {
    case 0: return "stored";
    case 1: return "shrink";
    case 6: return "implode";
    case 8: return "deflate";
    case 9: return "deflate64";
    case 12: return "bzip2";
    case 14: return "lzma";
    case 93: return "zstd";
    case 95: return "xz";
    case 98: return "ppmd";
    case 99: return "aes";
    default: return method >= 2 && method <= 5 ? "reduce" : "method-" + std::to_string(method);
    }
}

// The verbose line of an entry: size, compressed size, method, CRC-32 (eight hexadecimal
// digits), encryption ("-", "zipcrypto" or "aes"), then the escaped path, tab-separated.
void AppendFacts(const TZipEntryFacts& facts, std::string_view path, std::string& line) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", facts.crc);
    line += std::to_string(facts.size) + "\t" + std::to_string(facts.compressed_size) + "\t" + MethodName(facts.method) +
            "\t" + crc + "\t" + (facts.encrypted == 0 ? "-" : facts.method == 99 ? "aes" : "zipcrypto") + "\t";
    AppendEscaped(path, line);
}

// The archive comment after the entries, each of its lines escaped; nothing when it has none.
void WriteComment(const std::string& comment, Output& out) {
    if (comment.empty()) return;
    out.Write("comment:\n");
    std::size_t start = 0;
    while (start < comment.size()) {
        std::size_t end = comment.find('\n', start);
        if (end == std::string::npos) end = comment.size();
        std::string line;
        AppendEscaped(std::string_view(comment).substr(start, end - start), line);
        out.Write(line);
        out.Write('\n');
        start = end + 1;
    }
}

// Why the archive cannot be listed: the code's text in the user's language, then the damage
// the library found (left out when it only repeats the code's English text).
std::string FailureText(const TUnZip20& unzip) {
    const std::int32_t code = unzip.LastResult();
    std::string text = xtrc_error_text_in(code, StartLanguage());
    const std::string reason = unzip.LastReason();
    if (!reason.empty() && reason != text && reason != xtrc_error_text(code)) text += ": " + reason;
    return text;
}

// The length of the UTF-8 character of two bytes or more that starts at text[at], or 0 when
// none starts there (an ASCII byte, or a byte that is no part of a valid character).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size() || !IsValidUtf8(text.substr(at, length))) return 0;
    return length;
}

}  // namespace

namespace {

// Where the run of printable ASCII bytes (0x20 to 0x7E) that starts at text[at] ends, eight
// bytes at a time while they all are: a byte's high bit tells, after adding 0x60 to its low
// seven bits, whether it is 0x20 or more, and after adding 0x01, whether it is 0x7F or more.
std::size_t PlainRunEnd(std::string_view text, std::size_t at) {
    constexpr std::uint64_t kHigh = 0x8080808080808080ull, kLow = 0x7F7F7F7F7F7F7F7Full;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        const std::uint64_t low = word & kLow;
        const std::uint64_t from_space = (low + 0x6060606060606060ull) & kHigh;
        const std::uint64_t from_delete = (low + 0x0101010101010101ull) & kHigh;
        if ((word & kHigh) != 0 || from_space != kHigh || from_delete != 0) break;
    }
    while (at < text.size() && text[at] >= 0x20 && text[at] < 0x7F) ++at;
    return at;
}

}  // namespace

// Runs of printable ASCII, most paths whole, go in at once; each other byte is looked at.
void AppendEscaped(std::string_view text, std::string& into) {
    constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t run = PlainRunEnd(text, i);
        if (run > i) {
            into.append(text.substr(i, run - i));
            if (run == text.size()) break;
            i = run;
        }
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (const std::size_t length = Utf8Length(text, i); length > 1) {
            into.append(text.substr(i, length));
            i += length - 1;
        } else if (byte >= 0x20 && byte != 0x7F && byte < 0x80) {
            into += c;
        } else if (c == '\n') {
            into += "\\n";
        } else if (c == '\t') {
            into += "\\t";
        } else if (c == '\r') {
            into += "\\r";
        } else {
            into += "\\x";
            into += kHex[byte >> 4];
            into += kHex[byte & 0xF];
        }
    }
}

// One activation reads the directory; the entries are those of the list it filled, whatever
// the archive holds by then. A path is read whole from the list (GetPath), a row from the
// item (GetItem), each into the same strings, so their storage serves from line to line.
int RunList(const ListOptions& options, Output& out, Output& err) {
    InputArchive input;
    if (!input.Open(options.archive, err)) return 1;
    TUnZip20 unzip;
    unzip.SetFileName(input.Path());
    unzip.SetCodePage(options.code_page);
    unzip.SetActive(true);
    ReportWarnings(err, unzip, options.archive);
    if (!unzip.Active()) return Fail(err, options.archive, FailureText(unzip));

    const std::int32_t count = unzip.FilesInZip();
    std::vector<TZipEntryFacts> facts;
    std::string comment;
    if (options.verbose) {
        TZipInfo info{};
        if (unzip.EntryFacts(facts) != XTRC_OK || facts.size() != static_cast<std::size_t>(count) ||
            unzip.ArchiveInfo(info, comment) != XTRC_OK)
            return Fail(err, options.archive, "cannot read the entries' facts");
        out.Write("Size\tCompressed\tMethod\tCRC-32\tEncryption\tPath\n");
    }
    TZipItem item;
    std::string path, line;
    for (std::int32_t index = 0; index < count; ++index) {
        line.clear();
        if (!options.excludes.empty() || options.verbose) {
            if (!unzip.GetPath(index, path)) return Fail(err, options.archive, "cannot read entry " + std::to_string(index));
            bool excluded = false;
            for (const std::string& pattern : options.excludes) excluded = excluded || PathMatches(pattern, path);
            if (excluded) continue;
        }
        if (options.verbose) {
            AppendFacts(facts[static_cast<std::size_t>(index)], path, line);
        } else if (options.rows) {
            if (!unzip.GetItem(index, item)) return Fail(err, options.archive, "cannot read entry " + std::to_string(index));
            TZipItem escaped = item;
            escaped.Name.clear();
            escaped.Directory.clear();
            AppendEscaped(item.Name, escaped.Name);
            AppendEscaped(item.Directory, escaped.Directory);
            line = ZipItemRowText(escaped);
        } else {
            if (!unzip.GetPath(index, path)) return Fail(err, options.archive, "cannot read entry " + std::to_string(index));
            AppendEscaped(path, line);
        }
        out.Write(line);
        out.Write('\n');
    }
    WriteComment(comment, out);
    if (!out.Flush()) return Fail(err, options.archive, "cannot write the listing");
    return 0;
}
