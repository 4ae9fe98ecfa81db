// List.cpp - the list command.
#include "List.h"

#include "Output.h"
#include "UnZip20.h"
#include "Warnings.h"
#include "ZipItemRow.h"

#include "arcwell/utf8.h"

#include <string>

namespace {

// Why the archive cannot be listed: the code's text, then the damage the library found.
std::string FailureText(const TUnZip20& unzip) {
    std::string text = xtrc_error_text(unzip.LastResult());
    const std::string reason = unzip.LastReason();
    if (!reason.empty() && reason != text) text += ": " + reason;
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

void AppendEscaped(std::string_view text, std::string& into) {
    constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size(); ++i) {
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
    TUnZip20 unzip;
    unzip.SetFileName(options.archive);
    unzip.SetCodePage(options.code_page);
    unzip.SetActive(true);
    ReportWarnings(err, unzip);
    if (!unzip.Active()) return Fail(err, options.archive, FailureText(unzip));

    const std::int32_t count = unzip.FilesInZip();
    TZipItem item;
    std::string path, line;
    for (std::int32_t index = 0; index < count; ++index) {
        line.clear();
        if (options.rows) {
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
    if (!out.Flush()) return Fail(err, options.archive, "cannot write the listing");
    return 0;
}
